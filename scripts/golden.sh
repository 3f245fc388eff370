#!/usr/bin/env bash
# The golden replay: a fixed journey (tests/golden/journey.txt) on a fresh save with a fixed seed,
# through the headless game. Its reports, in order, must hash to tests/golden/journey.sha256: the
# game behaves exactly as it did when the value was recorded.
#
#   scripts/golden.sh [BINARY]            check (default binary: build/release/pawdash)
#   scripts/golden.sh --update [BINARY]   record the current hash, after a change that alters
#                                         the game on purpose; say so in the commit message
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
update=0
if [[ "${1:-}" == "--update" ]]; then update=1; shift; fi
binary="${1:-$root/build/release/pawdash}"
recorded_file="$root/tests/golden/journey.sha256"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/save"
sed "s#@OUT@#$out#g" "$root/tests/golden/journey.txt" > "$out/journey.txt"
if ! "$binary" --headless --autopilot --seed 3 --save-dir "$out/save" --script "$out/journey.txt" \
        --report "$out/9-end.json" > "$out/log" 2>&1; then
    echo "golden: the journey did not run to its end; the game's output:" >&2
    tail -n 40 "$out/log" >&2
    exit 1
fi
# the commit a checkout build names in its reports is not behaviour: it is left out of the hash
actual="$(cd "$out" && cat [0-9]-*.json | grep -v '^  "commit": ' | sha256sum | cut -d' ' -f1)"

if (( update )); then
    echo "$actual" > "$recorded_file"
    echo "golden: recorded $actual in tests/golden/journey.sha256"
    exit 0
fi
recorded="$(tr -d '[:space:]' < "$recorded_file")"
if [[ "$actual" != "$recorded" ]]; then
    cat >&2 <<MSG
golden: the journey's reports hash to
    $actual
but tests/golden/journey.sha256 holds
    $recorded
The game now behaves differently on this journey. If that is a mistake (a change that was meant
to alter nothing), find what moved: this run's reports are kept in build/golden-last/ to compare
with a run on the last good commit. If the change is on purpose, record the new
value knowingly with
    scripts/golden.sh --update
and say in the commit message that the golden hash was updated and why.
MSG
    mkdir -p "$root/build/golden-last" && cp "$out"/[0-9]-*.json "$root/build/golden-last/"
    exit 1
fi
echo "golden: $actual, as recorded"
