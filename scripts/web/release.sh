#!/usr/bin/env bash
# The page as a host serves it: build/web-release/, made from the page build (scripts/web/build.sh)
#   pawdash.html                     the page, which names the files below (served no-cache)
#   pawdash.<hash>.js|wasm|data      named after a hash of their bytes, so they may be cached forever
#   *.gz, *.br                       precompressed copies for the server to send as they are
#   sw.js                            the offline worker with the release's list (served no-cache)
#   pawdash.webmanifest, icon-*.png, icon.svg, fonts/, NOTICES.txt
# web/nginx.conf serves it.
#   usage: release.sh [--from DIR] [--out DIR]   (default: build the page, then build/web -> build/web-release)
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$WEB_ROOT"
from="" out="$WEB_ROOT/build/web-release"
while (($#)); do
  case $1 in
    --from) from=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: release.sh [--from DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done
if [ -z "$from" ]; then
  bash scripts/web/build.sh
  from="$WEB_ROOT/build/web"
fi
web_install_packages
from=$(realpath "$from")
version=$(sed -n 's/.*"version": *"\([^"]*\)".*/\1/p' "$from/pawdash.webmanifest")
[ -n "$version" ] || { web_log "release: no version in $from/pawdash.webmanifest"; exit 1; }

tmp="$out.tmp"
rm -rf "$tmp"
mkdir -p "$tmp/fonts"
hash16() { sha256sum "$1" | cut -c1-16; }
# the wasm and the data first: the script names them, and the page names the script
wasm="pawdash.$(hash16 "$from/pawdash.wasm").wasm"
data="pawdash.$(hash16 "$from/pawdash.data").data"
cp "$from/pawdash.wasm" "$tmp/$wasm"
cp "$from/pawdash.data" "$tmp/$data"
sed -e "s/\"pawdash\.wasm\"/\"$wasm\"/g" -e "s/\"pawdash\.data\"/\"$data\"/g" "$from/pawdash.js" > "$tmp/pawdash.js"
for name in "$wasm" "$data"; do
  grep -q "\"$name\"" "$tmp/pawdash.js" || { web_log "release: pawdash.js does not name $name"; exit 1; }
done
js="pawdash.$(hash16 "$tmp/pawdash.js").js"
mv "$tmp/pawdash.js" "$tmp/$js"
sed -e "s/src=\"pawdash\.js\"/src=\"$js\"/" -e "s/href=\"pawdash\.wasm\"/href=\"$wasm\"/" \
    -e "s/href=\"pawdash\.data\"/href=\"$data\"/" "$from/pawdash.html" > "$tmp/pawdash.html"
grep -q "src=\"$js\"" "$tmp/pawdash.html" || { web_log "release: pawdash.html does not load $js"; exit 1; }

cp -p "$from/pawdash.webmanifest" "$from/icon-192.png" "$from/icon-512.png" "$from/icon.svg" "$from/NOTICES.txt" "$tmp/"
cp -p "$from"/fonts/*.ttf "$tmp/fonts/"
bash scripts/web/worker.sh "$WEB_ROOT" "$tmp" "$version" \
  pawdash.html "$js" "$wasm" "$data" pawdash.webmanifest icon-192.png icon-512.png

# precompressed copies of what compresses (not the PNG icons)
compress() {
  gzip -9 -n -k -f "$1"
  brotli -q 11 -f -o "$1.br" "$1"
}
pids=()
for f in "$tmp"/*.html "$tmp"/*.js "$tmp"/*.wasm "$tmp"/*.data "$tmp"/*.webmanifest "$tmp"/*.svg "$tmp"/*.txt "$tmp"/fonts/*.ttf; do
  compress "$f" & pids+=($!)
  if ((${#pids[@]} >= WEB_JOBS)); then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
done
for p in "${pids[@]}"; do wait "$p"; done

rm -rf "$out"
mv "$tmp" "$out"
web_log "release $version in $out:"
(cd "$out" && ls -l pawdash.* sw.js | awk '{printf "  %10d  %s\n", $5, $9}') >&2
