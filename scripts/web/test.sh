#!/usr/bin/env bash
# The browser test: the page in Debian's Chromium as a phone held sideways, with touch.
# Builds the page first (scripts/web/build.sh). PAWDASH_WEB_DIR=DIR tests another build of it.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$WEB_ROOT"

[ -n "${PAWDASH_WEB_DIR:-}" ] || bash scripts/web/build.sh
web_install_packages

# playwright-core drives the system's Chromium: it never downloads a browser of its own
dir="$WEB_ROOT/build/web-test"
version=1.66.1
mkdir -p "$dir"
if [ "$(node -p "try { require('$dir/node_modules/playwright-core/package.json').version } catch (e) { '' }")" != "$version" ]; then
  [ -f "$dir/package.json" ] || echo '{ "name": "pawdash-web-test", "private": true }' > "$dir/package.json"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$dir" --no-audit --no-fund --silent "playwright-core@$version"
fi

export PAWDASH_WEB_DIR="${PAWDASH_WEB_DIR:-$WEB_ROOT/build/web}"
export PAWDASH_WEB_TEST_DIR="$dir"
# one file at a time: each drives its own browser
for file in web/test/phone.test.mjs web/test/app.test.mjs web/test/scale.test.mjs; do
  node --test "$file"
done
