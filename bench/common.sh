# Sourced by the bench scripts: a real window under Xvfb, and the options they share.
xvfb_pid=
xvfb_start() {
    [ -n "${DISPLAY:-}" ] && return 0
    local display=:$((90 + RANDOM % 100))
    Xvfb "$display" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    sleep 1
    trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; true' EXIT
}

# --runs N and --game BINARY (repeatable) into $runs and the array games (build/release/pawdash
# when none is named)
read_runs_and_games() {
    games=()
    while [ $# -gt 0 ]; do
        case "$1" in
            --runs) runs=$2; shift 2 ;;
            --game) games+=("$2"); shift 2 ;;
            *) echo "unknown option $1" >&2; exit 2 ;;
        esac
    done
    [ ${#games[@]} -gt 0 ] || games=(build/release/pawdash)
}
