#!/usr/bin/env bash
# Installs the packages, builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs all tests in parallel.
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

# intercept_tls_get_addr=0: GCC 12's runtime takes some of Mesa's dynamic TLS
# blocks for an old glibc layout and LeakSanitizer's tracer then crashes
# ("Tracer caught signal 11") after a GL test passed.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0:suppressions=$PWD/tests/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"
export LIBGL_ALWAYS_SOFTWARE=1
export GALLIUM_DRIVER=llvmpipe
# ctest runs one test process per core: idle OpenMP workers must sleep rather
# than spin, and two workers per process keep every parallel loop parallel
# without oversubscribing the machine (tests that compare thread counts set
# their own).
export OMP_WAIT_POLICY=passive
export OMP_NUM_THREADS=2

cd "$build"
# GUI and OpenGL tests need a display: run the whole suite inside one Xvfb server.
# -noreset: without it Xvfb resets whenever its last client leaves, and test
# programs that connect during the reset are refused.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure --no-tests=error -j "$jobs"
