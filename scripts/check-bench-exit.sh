#!/bin/bash
# Runs every benchmark program of a Release build once, quickly: the first
# case of each benchmark family with the shortest run the library allows, and
# reports each program that does not end with status 0 (a crash or abort at
# exit) or does not end within the time limit (a hang). The programs that
# draw get a virtual display.
# Usage: scripts/check-bench-exit.sh <build folder> [program name pattern] [seconds]
set -u
build=${1:?build folder}
pattern=${2:-km_bench_}
limit=${3:-600}
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}

failed=0
count=0
for program in "$build"/bench/km_bench_*; do
    [ -x "$program" ] && [ -f "$program" ] || continue
    name=$(basename "$program")
    [[ $name == *$pattern* ]] || continue
    [[ $name == *.so || $name == *fixture* ]] && continue
    count=$((count + 1))
    if ! list=$(xvfb-run -a -s "-screen 0 1280x1024x24" timeout "$limit" "$program" \
                 --benchmark_list_tests=true 2>&1); then
        echo "FAIL $name: listing ended with a failure"
        failed=1
        continue
    fi
    # The first case of each family, as one anchored regular expression.
    filter=$(awk -F/ 'NF && !seen[$1]++ {gsub(/[][.*+?(){}|^$\\]/, "\\\\&"); print}' <<< "$list" |
             paste -sd'|')
    [ -n "$filter" ] || { echo "ok   $name (no benchmarks)"; continue; }
    xvfb-run -a -s "-screen 0 1280x1024x24" timeout "$limit" "$program" \
        --benchmark_filter="^($filter)\$" --benchmark_min_time=0 > /dev/null 2>&1
    status=$?
    if [ "$status" -eq 124 ]; then
        echo "FAIL $name: no end within $limit s"
        failed=1
    elif [ "$status" -ne 0 ]; then
        echo "FAIL $name: ended with status $status"
        failed=1
    else
        echo "ok   $name"
    fi
done
echo "$count programs checked"
exit "$failed"
