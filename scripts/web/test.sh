#!/usr/bin/env bash
# The browser test: the page in Debian's Chromium as a phone held sideways, with touch, then a
# smoke test of it in all three engines (Chromium, Firefox ESR, WebKitGTK).
# Builds the page first (scripts/web/build.sh). PAWDASH_WEB_DIR=DIR tests another build of it.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$WEB_ROOT"

[ -n "${PAWDASH_WEB_DIR:-}" ] || bash scripts/web/build.sh
web_install_packages

# playwright-core drives the system's Chromium, puppeteer-core its Firefox ESR: neither downloads a
# browser of its own (WebKitGTK's driver is spoken to directly)
dir="$WEB_ROOT/build/web-test"
mkdir -p "$dir"
[ -f "$dir/package.json" ] || echo '{ "name": "pawdash-web-test", "private": true }' > "$dir/package.json"
for package in playwright-core@1.66.1 puppeteer-core@24.43.1; do
  name=${package%@*} version=${package##*@}
  if [ "$(node -p "try { require('$dir/node_modules/$name/package.json').version } catch (e) { '' }")" != "$version" ]; then
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 \
      npm install --prefix "$dir" --no-audit --no-fund --silent "$package"
  fi
done

export PAWDASH_WEB_DIR="${PAWDASH_WEB_DIR:-$WEB_ROOT/build/web}"
export PAWDASH_WEB_TEST_DIR="$dir"
# one file at a time: each drives its own browser
for file in web/test/phone.test.mjs web/test/app.test.mjs web/test/trouble.test.mjs web/test/scale.test.mjs web/test/engines.test.mjs; do
  node --test "$file"
done
# the release a host serves (scripts/web/release.sh), under nginx with web/nginx.conf: the bytes of
# a first and a second visit, and a second release with one term changed on the next visit
bash scripts/web/release.sh --from "$PAWDASH_WEB_DIR" --out "$WEB_ROOT/build/web-release"
PAWDASH_RELEASE_DIR="$WEB_ROOT/build/web-release" node --test web/test/release.test.mjs
