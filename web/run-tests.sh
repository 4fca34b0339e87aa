#!/usr/bin/env bash
# The browser build and its tests in headless Chromium (web/tests), as scripts/test runs them:
# when the web toolchain is installed (scripts/setup --web), unless JY_WEB_TESTS=0;
# JY_WEB_TESTS=1 installs the toolchain first and so never skips.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${JY_WEB_TESTS:-}" in
  0) echo "web tests: skipped (JY_WEB_TESTS=0)"; exit 0 ;;
  1) scripts/setup --web ;;
esac
missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v "${JY_CHROMIUM:-chromium}" >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ "${JY_WEB_TESTS:-}" == 1 ]]; then
    echo "web tests: ${missing[*]} still missing after scripts/setup --web" >&2
    exit 1
  fi
  echo "web tests: skipped: ${missing[*]} not installed (scripts/setup --web installs them; JY_WEB_TESTS=1 makes scripts/test do so)"
  exit 0
fi
echo "web tests: building the web version (scripts/web --build-only)"
# Quiet when it builds; the whole log when it does not.
log="$(mktemp)"
if ! scripts/web --build-only >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  echo "web tests: the web build failed" >&2
  exit 1
fi
rm -f "$log"
(cd web/tests && npm ci --no-audit --no-fund --silent)
cd web/tests && exec node --test --test-concurrency=1
