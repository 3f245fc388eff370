#!/usr/bin/env bash
# How many times faster than real time the headless game plays stage 1 with the autopilot, by the
# CPU time of the whole process (user + system: start-up, the lobby, the run and the results):
# the game's own seconds (the report's "seconds") over the CPU seconds, for each binary in turn,
# runs interleaved so a busy machine weighs on both alike.
#   bench/headless_cpu.sh [--runs N] [--game BINARY]...
set -euo pipefail
cd "$(dirname "$0")/.."
runs=5
. bench/common.sh
read_runs_and_games "$@"
declare -A ratios
for ((i = 1; i <= runs; ++i)); do
    for game in "${games[@]}"; do
        d=$(mktemp -d)
        t=$( { TIMEFORMAT='%U %S'; time "$game" --headless --stage 1 --autopilot --save-dir "$d" --report "$d/r.json" \
            >/dev/null 2>&1; } 2>&1 | tail -1)
        s=$(awk -F: '/"seconds"/ { gsub(/[ ,]/, "", $2); print $2; exit }' "$d/r.json")
        rm -rf "$d"
        ratios[$game]+=" $(awk -v t="$t" -v s="$s" 'BEGIN { split(t, a, " "); printf "%.0f", s / (a[1] + a[2]) }')"
    done
done
for game in "${games[@]}"; do
    echo "${ratios[$game]}" | tr ' ' '\n' | sed '/^$/d' | sort -n |
        awk -v g="$game" '{ v[++n] = $1 } END { printf "%s: %d to %d x real time (median %d) by CPU time, %d runs\n", g, v[1], v[n], v[int((n + 1) / 2)], n }'
done
