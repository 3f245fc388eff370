#!/usr/bin/env bash
# Measures the integrated loudness (EBU R128, LUFS) and true peak of every clip the synthesiser
# rendered, with ffmpeg's ebur128 filter, and prints a table; a clip further than 1 LU from the
# target the synthesiser levels to fails the run.
#   tools/loudness/measure.sh [audio-folder]     (default build/release/generated/audio)
# Clips shorter than one 400 ms measuring block are padded with silence, which the gate leaves
# out, so a short click is measured over one block as a listener hears it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
folder="${1:-$root/build/release/generated/audio}"
target="$(sed -n 's/.*kTargetLufs = \(-\?[0-9.]*\);.*/\1/p' "$root/tools/synth/Loudness.h" 2>/dev/null || true)"
if ! command -v ffmpeg > /dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends ffmpeg
fi
shopt -s nullglob
files=("$folder"/*.wav)
((${#files[@]})) || { echo "loudness: no clips in $folder" >&2; exit 1; }
printf '%-18s %9s %9s %8s\n' clip LUFS "peak dBTP" "off LU"
bad=0
for f in "${files[@]}"; do
  out="$(ffmpeg -hide_banner -nostats -i "$f" -af "apad=pad_dur=0.4,ebur128=peak=true" -f null - 2>&1)"
  summary="$(sed -n '/Summary:/,$p' <<< "$out")"
  lufs="$(awk '/^ *I:/ {print $2; exit}' <<< "$summary")"
  peak="$(awk '/^ *Peak:/ {print $2; exit}' <<< "$summary")"
  off="n/a"
  if [ -n "$target" ]; then
    off="$(awk -v l="$lufs" -v t="$target" 'BEGIN {printf "%+.1f", l - t}')"
    awk -v o="$off" 'BEGIN {exit !(o > 1.0 || o < -1.0)}' && bad=1
  fi
  printf '%-18s %9s %9s %8s\n' "$(basename "$f" .wav)" "$lufs" "$peak" "$off"
done
[ -n "$target" ] && echo "target: $target LUFS, within 1 LU"
exit $bad
