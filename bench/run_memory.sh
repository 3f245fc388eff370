#!/usr/bin/env bash
# Resident memory of a run: starts the game straight into a run with the autopilot playing, lets it
# play, and prints the peak (VmHWM) and the last resident size (VmRSS) of each play, in MB.
#   bench/run_memory.sh [--runs N] [--seconds S] [--size WxH] [--stage N] [-- extra game flags]
# e.g. bench/run_memory.sh --runs 3 -- --uncapped
# lobby, run, lobby, run: bench/run_memory.sh --runs 1 --seconds 35 -- --script bench/lobby_run_cycles.txt
# It uses SDL's offscreen video driver unless SDL_VIDEODRIVER says otherwise (Mesa's software GL here).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=3 seconds=25 size=1920x1080 stage=1 game=build/release/pawdash
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        --stage) stage=$2; shift 2 ;;
        --game) game=$2; shift 2 ;;
        --) shift; break ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
[ -x "$game" ] || { echo "no $game: build the release preset first" >&2; exit 1; }
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}

kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$2/status"; }
for ((i = 1; i <= runs; ++i)); do
    save=$(mktemp -d)
    "$game" --size "$size" --stage "$stage" --autopilot --save-dir "$save" "$@" >/dev/null 2>&1 &
    pid=$!
    hwm=0 rss=0
    # sampled every tenth of a second; the last sample before the end holds the peak of the whole play
    end=$((SECONDS + seconds))
    while [ $SECONDS -lt $end ] && kill -0 $pid 2>/dev/null; do
        h=$(kb VmHWM $pid 2>/dev/null || true) r=$(kb VmRSS $pid 2>/dev/null || true)
        [ -n "$h" ] && hwm=$h
        [ -n "$r" ] && rss=$r
        sleep 0.1
    done
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    rm -rf "$save"
    awk -v i="$i" -v h="$hwm" -v r="$rss" 'BEGIN { printf "run %d: peak %.1f MB, resident at the end %.1f MB\n", i, h / 1024, r / 1024 }'
done
