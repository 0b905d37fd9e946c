#!/usr/bin/env bash
# The web build's tests, run by CI after the main tests: builds the site (tools/web.sh), checks that
# every level flies the same in WebAssembly as natively (tools/web-check-levels.sh), then plays the
# site in a headless Chromium as on a phone (tests/web/browser.test.mjs) and checks the packed font
# (tests/web/font.test.mjs), with screenshots in
# build-web/browser-test/. Skips, saying why, only where emscripten or Chromium cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! tools/install-packages.sh emscripten chromium; then
  echo "web-test: SKIPPED: emscripten or Chromium cannot be installed on this machine (see above)"
  exit 0
fi
# Node.js from elsewhere than Debian often brings its own npm.
command -v npm >/dev/null || tools/install-packages.sh npm

tools/web.sh
tools/web-check-levels.sh

# playwright-core drives the Debian Chromium; it brings no browser of its own.
npm_dir=build-web/npm
if [[ ! -d $npm_dir/node_modules/playwright-core ]]; then
  mkdir -p "$npm_dir"
  npm install --prefix "$npm_dir" --no-audit --no-fund --no-save playwright-core@1.66.1
fi
export PLAYWRIGHT_CORE=$PWD/$npm_dir/node_modules/playwright-core
export BRIMOZA_WEB_TEST_OUT=${BRIMOZA_WEB_TEST_OUT:-$PWD/build-web/browser-test}
rm -rf "$BRIMOZA_WEB_TEST_OUT"
node --test tests/web/
echo "web-test: screenshots in ${BRIMOZA_WEB_TEST_OUT#"$PWD"/}/"
