#!/usr/bin/env bash
# CPack's .deb: its dependencies are Debian's library packages, it stays small, and unpacked into
# a scratch root its game plays a level.
set -euo pipefail
build="$1"
source "$(dirname "$0")/PlayInstalled.sh"
require_tools cpack dpkg-deb dpkg-shlibdeps
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
deb="$(build_deb "$build" "$scratch")"
depends="$(dpkg-deb -f "$deb" Depends)"
for package in libsdl2-2.0-0 libepoxy0 libbullet3.24 libc6; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
grep -q -- "-dev" <<<"$depends" && fail "Depends names a development package: $depends"
size=$(stat -c %s "$deb")
[ "$size" -le $((3 * 512 * 1024)) ] || fail "the package is $size bytes, over 1.5 MiB"
dpkg-deb -x "$deb" "$scratch/root"
check_installed "$scratch/root/usr"
play_installed "$scratch/root/usr" "$scratch"
echo "$(basename "$deb"): $size bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB; Depends: $depends"
