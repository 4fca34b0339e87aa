#!/usr/bin/env bash
# Debian's package checker finds nothing to say about the .deb: no error, no warning.
set -euo pipefail
build="$1"
source "$(dirname "$0")/PlayInstalled.sh"
for tool in cpack dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/setup installs it)"; exit 77; }
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb="$(ls "$scratch"/out/juiceyard_*.deb)"
status=0
report="$(lintian --fail-on error,warning "$deb" 2>/dev/null)" || status=$?
tags="$(grep -E '^[EW]: ' <<<"$report" || true)"
[ -z "$tags" ] && [ "$status" -eq 0 ] || fail "lintian (exit $status) reports:"$'\n'"$report"
echo "lintian: nothing to report on $(basename "$deb")"
