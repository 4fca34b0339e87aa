# Shared by the package tests: checks an installed tree under ROOT/PREFIX and plays a level
# from it. Sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# require_tools TOOL...: skips the test (exit 77) when one is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/setup installs it)"; exit 77; }
  done
}

# build_deb BUILD SCRATCH: CPack's .deb of the build under SCRATCH/out; prints its path.
build_deb() {
  (cd "$1" && cpack -G DEB -B "$2/out" >"$2/cpack.log" 2>&1) || { cat "$2/cpack.log" >&2; fail "cpack failed"; }
  ls "$2"/out/juiceyard_*.deb
}

# PNG width and height from the IHDR chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}

# check_installed PREFIX: every file a desktop expects, where it expects it.
check_installed() {
  local prefix="$1" file size icon
  for file in games/juiceyard share/juiceyard/scenes/build.json share/juiceyard/audio/music.ogg \
              share/juiceyard/materials.json share/applications/juiceyard.desktop; do
    [ -f "$prefix/$file" ] || fail "nothing installed at $file"
  done
  [ -x "$prefix/games/juiceyard" ] || fail "games/juiceyard is not executable"
  [ ! -e "$prefix/share/juiceyard/audio/music.wav" ] || fail "the uncompressed music is installed"
  for size in 256 64; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/juiceyard.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
  done
  grep -qx "Icon=juiceyard" "$prefix/share/applications/juiceyard.desktop" || fail "the desktop entry names another icon"
  grep -qx "Exec=juiceyard" "$prefix/share/applications/juiceyard.desktop" || fail "the desktop entry runs something else"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/juiceyard.desktop" || fail "desktop-file-validate rejects the entry"
  fi
  check_documents "$prefix"
  check_metainfo "$prefix"
}

# check_documents PREFIX: the copyright file, the changelog and the manual page.
check_documents() {
  local prefix="$1" doc="$1/share/doc/juiceyard"
  grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" ||
    fail "no machine-readable copyright file"
  gzip -dc "$doc/changelog.gz" | head -n 1 | grep -q "^juiceyard (" || fail "no changelog, or not in Debian's format"
  [ -f "$prefix/share/man/man6/juiceyard.6.gz" ] || fail "no manual page"
  gzip -dc "$prefix/share/man/man6/juiceyard.6.gz" | grep -q 'autoplay' || fail "the manual page lacks the options"
}

# check_metainfo PREFIX: AppStream's validator passes the metainfo, which launches the installed
# desktop entry, and the screenshot it describes is installed at the size it states.
check_metainfo() {
  local prefix="$1" metainfo="$1/share/metainfo/org.juiceyard.juiceyard.metainfo.xml"
  local shot="$1/share/juiceyard/screenshots/juiceyard-level1.png" size
  [ -f "$metainfo" ] || fail "no AppStream metainfo"
  grep -q '<launchable type="desktop-id">juiceyard.desktop</launchable>' "$metainfo" || fail "the metainfo launches another entry"
  [ -f "$shot" ] || fail "no screenshot beside the metainfo"
  size="$(png_size "$shot")"
  grep -qF "width=\"${size%x*}\" height=\"${size#*x}\"" "$metainfo" || fail "the metainfo does not give the screenshot's size $size"
  # A frame of one colour packs into a few kilobytes; a drawn yard does not.
  [ "$(stat -c %s "$shot")" -gt 20000 ] || fail "the screenshot is blank"
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >/dev/null 2>&1 || fail "appstreamcli rejects the metainfo: $(appstreamcli validate --no-net "$metainfo" 2>&1)"
  fi
}

# play_installed PREFIX SCRATCH: the installed binary plays Level 1 to its end from an unrelated
# folder, finding its assets by itself; then, with one installed scene gone, the scene check
# fails naming the installed file, so the assets it read were the installed ones.
play_installed() {
  local prefix="$1" scratch="$2"
  mkdir -p "$scratch/elsewhere"
  local output
  output="$(cd "$scratch/elsewhere" && env -u JUICEYARD_ASSETS "$prefix/games/juiceyard" --headless --autoplay \
            --autoplay-levels 1 --seconds 300 --data-dir "$scratch/data" 2>&1)" || fail "the installed game failed: $output"
  grep -q "level 1 completed" <<<"$output" || fail "the level did not finish: $output"
  grep -q "finished; profile saved" <<<"$output" || fail "the run did not end cleanly: $output"
  [ -s "$scratch/data/prefs.json" ] || fail "no profile saved"
  mv "$prefix/share/juiceyard/scenes/Level 2.json" "$scratch/Level 2.json"
  local check status=0
  check="$(cd "$scratch/elsewhere" && env -u JUICEYARD_ASSETS "$prefix/games/juiceyard" --check-scenes 2>&1)" || status=$?
  [ "$status" -eq 1 ] || fail "the scene check passed with an installed scene missing (exit $status): $check"
  grep -qF "$prefix/share/juiceyard/scenes/Level 2.json" <<<"$check" || fail "the scene check read other assets: $check"
}
