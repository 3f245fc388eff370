#!/usr/bin/env bash
# How well the autopilot plays a stage (the first unless told): headless runs over seeds x frame
# rates x uneven frames x screen sizes, and for each setting the runs cleared and the health left
# (lowest, median and total of the cleared runs), with the seeds lost.
#   bench/autopilot_sweep.sh [--seeds N] [--rates "20 30 60 144"] [--jitters "0 5"]
#                            [--sizes "1920x1080 1830x824"] [--stage S] [--level L]
#                            [--jobs J] [--game BINARY]
# --level writes that user level into each run's fresh save first (without it, a new player's).
# Each run takes a fraction of a second; the whole default sweep (384 runs) well under a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=24 rates="20 30 60 144" jitters="0 5" sizes="1920x1080 1830x824" stage=1 level="" jobs=6
game=build/release/pawdash
while [ $# -gt 0 ]; do
    case "$1" in
        --seeds) seeds=$2; shift 2 ;;
        --rates) rates=$2; shift 2 ;;
        --jitters) jitters=$2; shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --stage) stage=$2; shift 2 ;;
        --level) level=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --game) game=$2; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

one() {  # size rate jitter seed: prints "size rate jitter seed cleared health"
    local dir="$out/$1-$2-$3-$4"
    mkdir -p "$dir"
    "$game" --headless --stage "$stage" ${level:+--level "$level"} --autopilot --seed "$4" --size "$1" --frame-rate "$2" --frame-jitter "$3" \
        --save-dir "$dir" --report "$dir/r.json" > /dev/null 2>&1 || true
    # the run's own part of the report: the first "health" and "isFinish" after "run"
    awk -v key="$1 $2 $3 $4" '
        /"run": \{/ { run = 1 }
        run && /"health":/ && health == "" { gsub(/[^0-9]/, ""); health = $0 }
        run && /"isFinish":/ && done == "" { done = /true/ ? 1 : 0 }
        END { print key, (done == "" ? 0 : done), (health == "" ? 0 : health) }' "$dir/r.json" 2> /dev/null ||
        echo "$1 $2 $3 $4 0 0"
}
export -f one
export out game stage level

for size in $sizes; do for rate in $rates; do for jitter in $jitters; do for seed in $(seq 1 "$seeds"); do
    echo "$size $rate $jitter $seed"
done; done; done; done | xargs -P "$jobs" -n 4 bash -c 'one "$@"' _ | sort -k1,1 -k2,2n -k3,3n -k4,4n |
awk '
    { key = sprintf("%9s %4d fps, jitter %d ms", $1, $2, $3)
      if (!(key in runs)) order[++n] = key
      runs[key]++; total++
      if ($5 == 1) { cleared[key]++; all++; left += $6; h[key] = h[key] " " $6 } else lost[key] = lost[key] " " $4 }
    END {
        for (i = 1; i <= n; i++) {
            k = order[i]; m = split(h[k], v, " ")
            for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++) if (v[b] + 0 < v[a] + 0) { t = v[a]; v[a] = v[b]; v[b] = t }
            med = m == 0 ? "-" : (m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2)
            sum = 0
            for (a = 1; a <= m; a++) sum += v[a]
            printf "%s: %d/%d cleared, health left lowest %s median %s total %d; lost seeds:%s\n", k, cleared[k],
                   runs[k], m ? v[1] : "-", med, sum, lost[k] == "" ? " none" : lost[k]
        }
        printf "all: %d/%d cleared, health left total %d\n", all, total, left
    }'
