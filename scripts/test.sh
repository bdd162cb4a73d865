#!/usr/bin/env bash
# Installs the packages, builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs all tests in parallel
# (scripts/run-tests-on-xvfb.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/test
jobs=$(nproc)
# Let ccache reuse objects across clones in other folders.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_SANITIZE=ON \
      -DKM_BUILD_TESTS=ON -DKM_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"

# Every test in parallel on Xvfb, as CI runs them.
bash scripts/run-tests-on-xvfb.sh "$build"
