#!/usr/bin/env bash
# Installs the packages, builds the Release program and starts it. Every
# argument is handed to the program: the first .kme file opens as the
# document, further files are merged into it. Needs a display (X11 or
# XWayland).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/release
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_BUILD_TESTS=OFF
# The sample extension too: README points extension writers at it.
cmake --build "$build" -j "$(nproc)" --target KalvenModeller km_sample_cube

exec "$build/app/program/KalvenModeller" "$@"
