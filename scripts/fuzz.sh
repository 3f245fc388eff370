#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset: clang, ASan, UBSan with float-cast checks)
# and runs each one from its seed corpus in fuzz/corpus/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]        each target for SECONDS (default 20)
#   scripts/fuzz.sh --runs N [--jobs J] [TARGET...]  each target for N inputs, J targets at a time
# New inputs go to build/fuzz/corpus/<target>/ (the seeds in the repository stay as they are);
# a crash or an undefined-behaviour report leaves its input in build/fuzz/findings/<target>/ and
# makes the script fail. Ends with one line per target and "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20 runs="" jobs=1 targets=()
while (($#)); do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    [0-9]*) seconds=$1; shift ;;
    *) targets+=("$1"); shift ;;
  esac
done
all=(script options markup tiled_map data_file language stored_values)
((${#targets[@]})) || targets=("${all[@]}")

bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${PAWDASH_JOBS:-8}" >/dev/null

out=build/fuzz/runs
mkdir -p "$out"
# leaks are findings too; every sanitizer report stops the target at once
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

run_one() {
  local t=$1 corpus=build/fuzz/corpus/$1 findings=build/fuzz/findings/$1
  mkdir -p "$corpus" "$findings"
  local limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs")
  local t0=$SECONDS rc=0
  "build/fuzz/fuzz/fuzz_$t" "$corpus" "fuzz/corpus/$t" "${limit[@]}" -print_final_stats=1 \
    -artifact_prefix="$findings/" > "$out/$t.log" 2>&1 || rc=$?
  local done_runs
  done_runs=$(awk '/^stat::number_of_executed_units:/ {print $2}' "$out/$t.log" | tail -n1)
  local ub
  ub=$(grep -c "runtime error:" "$out/$t.log" || true)
  if ((rc == 0)) && ((ub == 0)); then
    echo "fuzz_$t: ${done_runs:-?} inputs in $((SECONDS - t0)) s, 0 crashes, 0 undefined-behaviour reports" > "$out/$t.result"
  else
    echo "fuzz_$t: FAILED after ${done_runs:-?} inputs ($ub undefined-behaviour reports); see $out/$t.log and $findings/" > "$out/$t.result"
  fi
}

rm -f "$out"/*.result
running=0
for t in "${targets[@]}"; do
  [ -x "build/fuzz/fuzz/fuzz_$t" ] || { echo "no fuzz target $t (targets: ${all[*]})" >&2; exit 2; }
  run_one "$t" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

passed=0 failed=0
for t in "${targets[@]}"; do
  cat "$out/$t.result"
  if grep -q FAILED "$out/$t.result"; then failed=$((failed + 1)); else passed=$((passed + 1)); fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
