#!/usr/bin/env bash
# The game's icon as SVG: the beagle on the game's amber, with room to spare for a round mask.
#   usage: make-icon.sh SOURCE_DIR OUT.svg
set -euo pipefail
src=$1 out=$2
dog="$src/assets/art/dogs/beagle_idle.svg"
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
  echo '<rect width="512" height="512" fill="#ffb400"/>'
  sed -e '1{/^<?xml/d}' -e '1s/ width="[^"]*"//' -e '1s/ height="[^"]*"//' -e '1s/<svg /<svg x="96" y="96" width="320" height="320" /' "$dog"
  echo '</svg>'
} > "$out.tmp"
mv "$out.tmp" "$out"
