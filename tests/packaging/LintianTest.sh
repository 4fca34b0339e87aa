#!/usr/bin/env bash
# Debian's package checker finds nothing to say about the .deb: no error, no warning.
set -euo pipefail
build="$1"
source "$(dirname "$0")/PlayInstalled.sh"
require_tools cpack dpkg-shlibdeps lintian
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
deb="$(build_deb "$build" "$scratch")"
status=0
report="$(lintian --fail-on error,warning "$deb" 2>/dev/null)" || status=$?
tags="$(grep -E '^[EW]: ' <<<"$report" || true)"
[ -z "$tags" ] && [ "$status" -eq 0 ] || fail "lintian (exit $status) reports:"$'\n'"$report"
echo "lintian: nothing to report on $(basename "$deb")"
