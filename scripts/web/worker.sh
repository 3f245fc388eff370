#!/usr/bin/env bash
# Writes the page's offline worker, DIR/sw.js, from web/sw.js: its cache is named after the game's
# version and a hash of what it stores, and it holds the list of those files with their SHA-256,
# which it checks everything it stores against.
#   usage: worker.sh SOURCE_DIR DIR VERSION FILE...   (FILE relative to DIR; the page itself first,
#   which also answers for the folder's own address)
set -euo pipefail
src=$1 dir=$2 version=$3
shift 3
cd "$dir"
list="" all=""
for f in "$@"; do
  sum=$(sha256sum "$f" | cut -d' ' -f1)
  all+="$sum $f"$'\n'
  list+="{url:'./$f',sha256:'$sum'},"
done
build=$(printf '%s' "$all" | sha256sum | cut -c1-12)
sed -e "s/@VERSION@/$version-$build/" -e "s|@FILES@|${list%,}|" "$src/web/sw.js" > sw.js.tmp
mv sw.js.tmp sw.js
