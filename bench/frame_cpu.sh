#!/usr/bin/env bash
# CPU time per frame of the lobby at rest and of a run of stage 1 (the autopilot playing), in a
# real window under Xvfb, for each renderer and screen size: each play is made twice, with
# --frames A and --frames B, and the difference of their CPU times (user + system, the whole
# process) over B - A frames is the cost of a frame, start-up and the first frames left out.
#   bench/frame_cpu.sh [--game BINARY]... [--sizes "1280x720 1920x1080"] [--renderers "software gl"]
#                      [--scenes "lobby run"] [--frames "120 360"]
# Several --game binaries are measured side by side, one line each per setting (a binary without
# --renderer is given the software renderer through SDL_RENDER_DRIVER and GL by default).
set -euo pipefail
cd "$(dirname "$0")/.."
games=() sizes="1280x720 1920x1080 2560x1440 3840x2160" renderers="software gl" scenes="lobby run" frames="120 360"
while [ $# -gt 0 ]; do
    case "$1" in
        --game) games+=("$2"); shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --renderers) renderers=$2; shift 2 ;;
        --scenes) scenes=$2; shift 2 ;;
        --frames) frames=$2; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
[ ${#games[@]} -gt 0 ] || games=(build/release/pawdash)
read -r fa fb <<<"$frames"

. bench/common.sh
xvfb_start 3840x2160

cpu() {  # game renderer size scene frames: CPU seconds of one play
    local game=$1 renderer=$2 size=$3 scene=$4 n=$5 save flags=() env=()
    save=$(mktemp -d)
    [ "$scene" = run ] && flags+=(--stage 1 --autopilot)
    if "$game" --help 2>&1 | grep -q -- --renderer; then
        flags+=(--renderer "$renderer")
    elif [ "$renderer" = software ]; then
        env+=(SDL_RENDER_DRIVER=software)
    fi
    local t
    t=$( { TIMEFORMAT='%U %S'; time env "${env[@]}" "$game" --size "$size" --uncapped --frames "$n" --save-dir "$save" \
        "${flags[@]}" >/dev/null 2>&1; } 2>&1 | tail -1)
    rm -rf "$save"
    awk -v t="$t" 'BEGIN { split(t, a, " "); print a[1] + a[2] }'
}

for scene in $scenes; do for renderer in $renderers; do for size in $sizes; do for game in "${games[@]}"; do
    a=$(cpu "$game" "$renderer" "$size" "$scene" "$fa")
    b=$(cpu "$game" "$renderer" "$size" "$scene" "$fb")
    awk -v s="$scene" -v r="$renderer" -v z="$size" -v g="$game" -v a="$a" -v b="$b" -v n=$((fb - fa)) \
        'BEGIN { printf "%-5s %-8s %9s %7.2f ms CPU a frame  %s\n", s, r, z, (b - a) * 1000 / n, g }'
done; done; done; done
