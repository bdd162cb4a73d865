#!/usr/bin/env bash
# Runs the built tests of a build folder the way CI does: every test in
# parallel, with the sanitizer and software-OpenGL settings, in one Xvfb server
# (the suites named *ExclusiveDisplayTest start a server of their own each; see
# cmake/KmProject.cmake). The run fails when a test leaves a file in the source
# tree, in a test's working folder or in the temporary folder (a fresh one for
# the run, as TMPDIR).
# Usage: scripts/run-tests-on-xvfb.sh [build folder] [ctest arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/test}" && pwd)"
shift || true
# Before OMP_NUM_THREADS is set below: nproc obeys it.
jobs=$(nproc)

# intercept_tls_get_addr=0: GCC 12's runtime takes some of Mesa's dynamic TLS
# blocks for an old glibc layout and LeakSanitizer's tracer then crashes
# ("Tracer caught signal 11") after a GL test passed.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0:suppressions=$root/tests/asan.supp"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"
export LIBGL_ALWAYS_SOFTWARE=1
export GALLIUM_DRIVER=llvmpipe
# ctest runs one test process per core: two threads per process keep every
# parallel pass parallel without oversubscribing the machine (tests that
# compare thread counts set their own). The OpenMP variables are for the peer
# libraries some tests compare against.
export KM_THREADS=2
export OMP_WAIT_POLICY=passive
export OMP_NUM_THREADS=2

# Tests write only into their own temporary folders. The entries of the
# source tree that git does not know of and the entries of every test's
# working folder (the folders CTest runs tests in), less what CTest and CMake
# write there themselves (CTest's log folder and suite lists, the manifest of
# `cmake --install`): an entry that appears during the run fails it.
tree_entries() {
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files --others --exclude-standard | sed "s|^|$root/|"
  fi
  find "$build" -name CTestTestfile.cmake -printf '%h\n' | while read -r folder; do
    find "$folder" -mindepth 1 -maxdepth 1 -not -name Testing -not -name '*_suites_*_tests.cmake' \
      -not -name 'install_manifest*.txt'
  done
}
before="$(tree_entries | LC_ALL=C sort)"

# Every temporary folder and file of the run (the tests' private homes among
# them) goes below one fresh folder, which must be empty when the run ends.
# Open to every user as /tmp is: a test may run the program as another user.
run_temp="$(mktemp -d "${TMPDIR:-/tmp}/km-test-run-XXXXXX")"
chmod 1777 "$run_temp"
trap 'rm -rf "$run_temp"' EXIT
export TMPDIR="$run_temp"

cd "$build"
# A test process that hangs fails after ten minutes instead of holding the run.
# -noreset: without it Xvfb resets whenever its last client leaves, and test
# programs that connect during the reset are refused.
status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure --no-tests=error --timeout 600 -j "$jobs" "$@" || status=$?

left="$(comm -13 <(printf '%s\n' "$before") <(tree_entries | LC_ALL=C sort))"
if [ -n "$left" ]; then
  echo "The test run left these files outside its temporary folders:" >&2
  printf '%s\n' "$left" | sed 's/^/  /' >&2
  [ "$status" -ne 0 ] || status=1
fi
left="$(find "$run_temp" -mindepth 1 -maxdepth 1 | LC_ALL=C sort)"
if [ -n "$left" ]; then
  echo "The test run left these entries in its temporary folder:" >&2
  printf '%s\n' "$left" | sed "s|^$run_temp/|  |" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
