#!/usr/bin/env bash
# Process start to the first frame on the screen, under Xvfb: the game (1280x720, a fresh save)
# beside build/release/bench/minimal_window, a minimal SDL2 program that opens a window and
# presents one frame, runs interleaved. Each program prints when it presented its first frame
# (the game with PAWDASH_FIRST_FRAME_STAMP set); a game that cannot is timed to its exit after
# one frame (--frames 1), which includes its shutting down. A game that opens its sound device
# after the first frame also prints when it did ("sound-ready"; the jingle starts then): the
# script gives that delay after the first frame too.
#   bench/first_frame.sh [--runs N] [--game BINARY]...
set -euo pipefail
cd "$(dirname "$0")/.."
runs=11 minimal=build/release/bench/minimal_window
. bench/common.sh
read_runs_and_games "$@"
[ -x "$minimal" ] || { echo "no $minimal: build the release preset first" >&2; exit 1; }
xvfb_start 1920x1080

sound_delays=$(mktemp)
trap 'rm -f "$sound_delays"; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; true' EXIT

one() {  # program [args...]: milliseconds from its start to its first frame (or its exit)
    local t0 out t1 stamp sound
    t0=$(date +%s%N)
    out=$(PAWDASH_FIRST_FRAME_STAMP=1 "$@" 2>/dev/null || true)
    t1=$(date +%s%N)
    stamp=$(awk '/^first-frame / { print $2; exit }' <<<"$out")
    sound=$(awk '/^sound-ready / { print $2; exit }' <<<"$out")
    if [ -n "$stamp" ] && [ -n "$sound" ]; then echo "$1 $(((sound - stamp) / 1000000))" >>"$sound_delays"; fi
    if [ -n "$stamp" ]; then echo $(((stamp - t0) / 1000000)); else echo "$(((t1 - t0) / 1000000))x"; fi
}

declare -A times
names=("$minimal" "${games[@]}")
for ((i = 1; i <= runs; ++i)); do
    times[$minimal]+=" $(one "$minimal")"
    for game in "${games[@]}"; do
        save=$(mktemp -d)
        times[$game]+=" $(one "$game" --frames 1 --size 1280x720 --save-dir "$save")"
        rm -rf "$save"
    done
done
for name in "${names[@]}"; do
    echo "${times[$name]}" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk -v n="$name" '
        { exit_only = exit_only || /x$/; sub(/x$/, ""); v[++c] = $1 }
        END { printf "%s: median %d ms, %d to %d ms over %d starts%s\n", n, v[int((c + 1) / 2)], v[1], v[c], c,
                     exit_only ? " (to its exit: it prints no first-frame time)" : "" }'
done
for game in "${games[@]}"; do
    awk -v g="$game" '$1 == g { print $2 }' "$sound_delays" | sort -n | awk -v n="$game" '
        { v[++c] = $1 }
        END { if (c) printf "%s: the sound device open (the jingle starting) a median %d ms after the first frame, %d to %d ms\n", n, v[int((c + 1) / 2)], v[1], v[c] }'
done
