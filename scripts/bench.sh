#!/usr/bin/env bash
# Builds the benchmarks if needed, runs every benchmark named in bench/targets.txt (in rq_bench,
# rq_frame_bench or rq_window_bench, the last under xvfb-run -a when no DISPLAY is set) on two
# pinned cores (taskset -c $RQ_BENCH_CORES, default 2,3) with repetitions, and prints one line per
# target: the comparison, its value (min-max and median over the repetitions), the target, and
# "met" or "short"; then "N of M targets met". A ratio counter (x_...: the reference's time
# over ours) is met when its median reaches the target, a budget counter (budget_...) when its median
# stays at most the target; the median, so that one repetition disturbed by other work on the machine
# does not decide. A benchmark that counts its allocations shows their median beside its line. The
# start-up lines (BM_Startup...) come from rq_startup_bench, whose own summary is printed first. Exits
# with 1 when a target is short or has no result.
# RQ_BENCH_CORES (default 2,3) names the cores to pin to, as taskset's list (pick two idle ones on a
# shared machine); BENCH_REPETITIONS (default 5) and BENCH_MIN_TIME (seconds of our side per
# repetition, default 0.2) change the run; the format of the targets is described at the top of
# bench/targets.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=bench/targets.txt
cores="${RQ_BENCH_CORES:-2,3}"
repetitions="${BENCH_REPETITIONS:-5}"
min_time="${BENCH_MIN_TIME:-0.2}"
benches=(rq_bench rq_frame_bench rq_window_bench)
startup=build/default/bench/rq_startup_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -f build/default/build.ninja ]; then
  cmake --preset default >"$work/configure.txt" 2>&1 || { cat "$work/configure.txt" >&2; exit 1; }
fi
cmake --build --preset default --target "${benches[@]}" rq_startup_bench >"$work/build.txt" 2>&1 || {
  cat "$work/build.txt" >&2
  echo "bench: the benchmarks do not build" >&2
  exit 1
}

# The benchmarks named in the targets file, as one filter.
families=$(awk '!/^[[:space:]]*(#|$)/ { split($1, part, "/"); print part[1] }' "$targets" | sort -u | paste -sd'|')
if [ -z "$families" ]; then
  echo "bench: no targets in $targets" >&2
  exit 1
fi

pin=()
if command -v taskset >/dev/null 2>&1 && taskset -c "$cores" true 2>/dev/null; then
  pin=(taskset -c "$cores")
else
  echo "bench: cores $cores (RQ_BENCH_CORES) cannot be pinned here; running unpinned" >&2
fi

# Each executable runs the benchmarks of the file that it has; one JSON result file each.
: >"$work/results.json"
for name in "${benches[@]}"; do
  bench="build/default/bench/$name"
  listed=$("$bench" --benchmark_list_tests --benchmark_filter="^($families)(/|$)" 2>/dev/null || true)
  [ -n "$listed" ] || continue
  # The drawn frame needs a display: a virtual one when none is set.
  display=()
  if [ "$name" = rq_window_bench ] && [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null 2>&1 || { echo "bench: no DISPLAY and no xvfb-run for $name" >&2; exit 1; }
    display=(xvfb-run -a)
  fi
  "${display[@]}" "${pin[@]}" "$bench" --benchmark_filter="^($families)(/|$)" --benchmark_repetitions="$repetitions" \
    --benchmark_min_time="$min_time" --benchmark_out="$work/$name.json" --benchmark_out_format=json \
    >"$work/console.txt" 2>&1 || {
    cat "$work/console.txt" >&2
    echo "bench: the benchmarks of $name failed" >&2
    exit 1
  }
  cat "$work/$name.json" >>"$work/results.json"
done

# The start-up launches: one spawned process each, so timed by rq_startup_bench itself.
if grep -q '^BM_Startup' "$targets"; then
  "${pin[@]}" "$startup" --repetitions "$repetitions" --results "$work/startup.txt" >"$work/startup_console.txt" 2>&1 || {
    cat "$work/startup_console.txt" >&2
    echo "bench: the start-up benchmark failed" >&2
    exit 1
  }
  cat "$work/startup_console.txt"
fi

# One line per repetition and counter: "<benchmark> <counter> <value>", or "<benchmark> error".
# Google Benchmark's JSON gives one field a line; aggregates (mean, median, ...) are left out.
awk '
  /^[[:space:]]*\{[[:space:]]*$/ { name = ""; type = ""; failed = 0; n = 0; next }
  /"name":/ { line = $0; sub(/.*"name": *"/, "", line); sub(/".*/, "", line); sub(/\/manual_time$/, "", line); name = line; next }
  /"run_type":/ { type = ($0 ~ /"iteration"/) ? "iteration" : "aggregate"; next }
  /"error_occurred": *true/ { failed = 1; next }
  /"((x|budget)_[A-Za-z0-9_]+|allocs\/frame)":/ {
    line = $0; sub(/^[[:space:]]*"/, "", line)
    counter = line; sub(/".*/, "", counter)
    value = line; sub(/^[^:]*: */, "", value); sub(/,.*/, "", value)
    counters[++n] = counter " " value; next
  }
  /^[[:space:]]*\}/ {
    if (name != "" && type == "iteration") {
      if (failed) print name, "error"
      for (i = 1; i <= n; ++i) print name, counters[i]
    }
    name = ""
  }
' "$work/results.json" >"$work/ratios.txt"
[ ! -f "$work/startup.txt" ] || cat "$work/startup.txt" >>"$work/ratios.txt"

awk -v ratios="$work/ratios.txt" '
  BEGIN {
    while ((getline line < ratios) > 0) {
      split(line, f, " ")
      if (f[2] == "error") { failed[f[1]] = 1; continue }
      key = f[1] " " f[2]
      # The repetitions of a key, kept in order of size.
      n = ++count[key]; value = f[3] + 0
      while (n > 1 && values[key, n - 1] > value) { values[key, n] = values[key, n - 1]; --n }
      values[key, n] = value
    }
  }
  /^[[:space:]]*(#|$)/ { next }
  {
    key = $1 " " $2; target = $3 + 0; ++total
    # A budget counter is met at most at its target, a ratio counter at least at it.
    budget = substr($2, 1, 7) == "budget_"
    label = $1 " " (budget ? substr($2, 8) : substr($2, 3))
    shown = budget ? "<=" $3 : $3
    if (!(key in count) || ($1 in failed)) {
      printf "%-38s %25s   target %-6s short (no result)\n", label, "-", shown
      next
    }
    n = count[key]
    median = n % 2 ? values[key, (n + 1) / 2] : (values[key, n / 2] + values[key, n / 2 + 1]) / 2
    verdict = (budget ? median <= target : median >= target) ? "met" : "short"
    if (verdict == "met") ++met
    # A benchmark that counts its allocations (allocs/frame) shows their median beside its line.
    allocs = ""
    akey = $1 " allocs/frame"
    if (akey in count) {
      m = count[akey]
      allocs = sprintf("   allocs/frame %.1f", m % 2 ? values[akey, (m + 1) / 2] : (values[akey, m / 2] + values[akey, m / 2 + 1]) / 2)
    }
    printf "%-38s %7.3f-%-7.3f (median %6.3f)   target %-6s %s%s\n", label, values[key, 1], values[key, n], median, shown, verdict, allocs
  }
  END {
    printf "%d of %d targets met\n", met, total
    exit met == total ? 0 : 1
  }
' "$targets"
