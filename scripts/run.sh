#!/usr/bin/env bash
# Installs the packages, builds the Release program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_BUILD_TESTS=OFF -DKM_BUILD_BENCH=ON
cmake --build "$build" -j "$(nproc)"

program="$build/app/KalvenModeller"
if [ ! -x "$program" ]; then
  echo "KalvenModeller: the program itself is not built yet; the libraries and benchmarks are in $build." >&2
  exit 0
fi
exec "$program" "$@"
