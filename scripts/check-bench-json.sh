#!/bin/bash
# Runs one row of a busy-core benchmark program of a Release build, idle and
# with busy cores, and checks that its JSON reports (standard output with
# --benchmark_format=json, and the file of --benchmark_out) each parse as one
# document holding the row of both passes.
# Usage: scripts/check-bench-json.sh <build folder> [program] [row filter]
set -u
build=${1:?build folder}
program=${2:-km_bench_signed_noise}
filter=${3:-}
path="$build/bench/$program"
[ -x "$path" ] || { echo "FAIL $program: not built in $build"; exit 1; }
if [ -z "$filter" ]; then
    first=$("$path" --benchmark_list_tests=true 2>/dev/null | head -n 1)
    [ -n "$first" ] || { echo "FAIL $program: lists no benchmark"; exit 1; }
    filter="^$(python3 -c 'import re, sys; print(re.escape(sys.argv[1]))' "$first")\$"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$path" --benchmark_filter="$filter" --benchmark_min_time=0 --benchmark_format=json \
        --benchmark_out="$work/file.json" > "$work/stdout.json" 2> "$work/stderr.txt"; then
    echo "FAIL $program: ended with a failure"
    cat "$work/stderr.txt"
    exit 1
fi
status=0
for report in stdout.json file.json; do
    if python3 - "$work/$report" <<'EOF'
import json, sys
with open(sys.argv[1]) as report:
    document = json.load(report)
names = [b["name"] for b in document["benchmarks"]]
idle = [n for n in names if "/BusyCores" not in n]
busy = [n for n in names if "/BusyCores" in n]
if not idle or len(idle) != len(busy):
    sys.exit("expected the same rows idle and busy, read %r" % names)
EOF
    then
        echo "ok   $program: $report"
    else
        echo "FAIL $program: $report is not one document of both passes"
        status=1
    fi
done
exit "$status"
