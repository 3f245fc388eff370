#!/usr/bin/env bash
# How well the autopilot plays the later stages: stages 2 and 3 at user levels 1 and 10 (a new
# player's health and a raised one), seeds 1 to 100 at 60 frames a second on a 1920x1080 screen;
# for each, the runs cleared and the health left, summed over the cleared runs.
#   bench/autopilot_stages.sh [--seeds N] [--stages "2 3"] [--levels "1 10"] [--game BINARY]...
# Given several --game binaries (say today's main and a change), it prints their lines side by side
# in one run, each setting played by each binary in turn.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=100 stages="2 3" levels="1 10" games=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seeds) seeds=$2; shift 2 ;;
        --stages) stages=$2; shift 2 ;;
        --levels) levels=$2; shift 2 ;;
        --game) games+=("$2"); shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
[ ${#games[@]} -gt 0 ] || games=(build/release/pawdash)
for stage in $stages; do for level in $levels; do for game in "${games[@]}"; do
    line=$(bash bench/autopilot_sweep.sh --stage "$stage" --level "$level" --seeds "$seeds" --rates 60 --jitters 0 \
        --sizes 1920x1080 --game "$game" | tail -n 1)
    echo "stage $stage level $level $game: ${line#all: }"
done; done; done
