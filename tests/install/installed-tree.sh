#!/usr/bin/env bash
# The installed game finds its data beside its own executable: `cmake --install` into a folder,
# the folder moved elsewhere, the game started from / plays stage 1 to its flag and shows its
# notices; PAWDASH_ASSETS_DIR, when set, still wins over the installed data.
#   usage: installed-tree.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/first" > /dev/null
mv "$work/first" "$work/moved"
game="$work/moved/bin/pawdash"
fail() { echo "installed tree: $*" >&2; exit 1; }

for f in share/pawdash/data/game.json share/pawdash/audio/coin.wav share/doc/pawdash/NOTICES \
         share/applications/example.quillmere.pawdash.desktop share/metainfo/example.quillmere.pawdash.metainfo.xml \
         share/icons/hicolor/48x48/apps/pawdash.png share/icons/hicolor/512x512/apps/pawdash.png \
         share/icons/hicolor/scalable/apps/pawdash.svg share/man/man6/pawdash.6.gz; do
  [ -s "$work/moved/$f" ] || fail "$f is missing"
done

(cd / && env -u PAWDASH_ASSETS_DIR -u PAWDASH_GENERATED_DIR -u PAWDASH_NOTICES "$game" --headless --stage 1 --autopilot \
  --save-dir "$work/save" --report "$work/run.json" > "$work/run.log" 2>&1) || { cat "$work/run.log"; fail "the game failed"; }
grep -q '"isFinish": true' "$work/run.json" || fail "stage 1 was not cleared: $(head -c 600 "$work/run.json")"
if grep -qi "cannot\|missing\|not found" "$work/run.log"; then cat "$work/run.log"; fail "the game missed some of its data"; fi

# a data folder named in the environment wins: one without the stage's courses cannot build the run
mkdir -p "$work/other/data"
(cd / && PAWDASH_ASSETS_DIR="$work/other" "$game" --headless --frames 30 --save-dir "$work/save2" \
  > "$work/other.log" 2>&1) || true
grep -q "$work/other" "$work/other.log" || { cat "$work/other.log"; fail "PAWDASH_ASSETS_DIR was not used"; }
echo "installed tree: moved, started from /, stage 1 cleared; PAWDASH_ASSETS_DIR wins"
