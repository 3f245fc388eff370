#!/usr/bin/env bash
# What goes beside the built page (run after each link): the manifest, the home-screen icons, the
# offline worker with its list of files and a version made from them, and the full fonts the page
# fetches only when a name needs them, and the third-party notices as NOTICES.txt.
#   usage: page-files.sh SOURCE_DIR BUILD_DIR FONT_DIR VERSION
set -euo pipefail
src=$1 out=$2 fonts=$3 version=$4

sed -e "s/@VERSION@/$version/" "$src/web/pawdash.webmanifest" > "$out/pawdash.webmanifest"
cp "$out/NOTICES" "$out/NOTICES.txt"
mkdir -p "$out/fonts"
cp "$fonts/NanumGothic.ttf" "$fonts/NanumGothicBold.ttf" "$out/fonts/"

icon_svg="$out/icon.svg"
dog="$src/assets/art/dogs/beagle_idle.svg"
bash "$src/tools/icon/make-icon.sh" "$src" "$icon_svg.new"
if cmp -s "$icon_svg.new" "$icon_svg"; then rm "$icon_svg.new"; else mv "$icon_svg.new" "$icon_svg"; fi
for size in 192 512; do
  if [ ! -f "$out/icon-$size.png" ] || [ "$icon_svg" -nt "$out/icon-$size.png" ] || [ "$dog" -nt "$out/icon-$size.png" ]; then
    rsvg-convert -w "$size" -h "$size" -o "$out/icon-$size.png" "$icon_svg"
  fi
done

bash "$src/scripts/web/worker.sh" "$src" "$out" "$version" \
  pawdash.html pawdash.js pawdash.wasm pawdash.data pawdash.webmanifest icon-192.png icon-512.png
