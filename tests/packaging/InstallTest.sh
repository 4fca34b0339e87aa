#!/usr/bin/env bash
# cmake --install into a scratch prefix, then a level played by the installed game.
set -euo pipefail
build="$1"
source "$(dirname "$0")/PlayInstalled.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null || fail "cmake --install failed"
check_installed "$scratch/prefix"
play_installed "$scratch/prefix" "$scratch"
echo "installed to a scratch prefix and played a level from it"
