#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent and non-interactive; safe to run again.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # valgrind runs a test program of ours (the parallel layer's probe) to its end
  valgrind
  # file formats
  zlib1g-dev libdeflate-dev libtinyxml-dev libjpeg62-turbo-dev libpng-dev libtiff-dev libgif-dev
  # an independent reader and writer the exchange-format tests check our files against
  libassimp-dev
  # an independent VRML 1.0 reader (Open Inventor) for the VRML tests
  libcoin-dev
  # an independent IGES reader and writer (Open CASCADE's data exchange) for the IGES tests
  libocct-data-exchange-dev
  # Open CASCADE's CMake targets name libtbb.so by path: without it the IGES test programs cannot link
  libtbb-dev
  # an independent constrained Delaunay triangulation (CGAL) for the triangulation tests
  libcgal-dev
  # an independent DXF reader and writer (ezdxf) for the DXF tests
  python3-ezdxf
  # an independent Collada reader and writer (pycollada) for the Collada tests
  python3-collada
  # movie output (uncompressed AVI through FFmpeg's muxer) and ffprobe/ffmpeg to read movies back in the tests
  libavformat-dev libavcodec-dev libavutil-dev ffmpeg
  # user interface and OpenGL
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6opengl6-dev libgl-dev libglu1-mesa-dev libx11-dev libxcb1-dev
  libgl1-mesa-dri libglx-mesa0
  # the tool-bar icons are SVG files: Qt's SVG module with its icon engine
  qt6-svg-dev libqt6svg6
  # text figures
  libfreetype-dev libfontconfig-dev fonts-noto-cjk
  # headless GUI and OpenGL tests
  xvfb xauth
  # a window manager on a test's own display: the tool windows' stacking and focus tests
  openbox
  # the decimal-comma locale of the settings tests
  locales
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma: the settings tests check that numbers are
# written and read the same under it. Enabled in /etc/locale.gen so that a
# later locale-gen keeps it.
if ! locale -a 2>/dev/null | grep -qx 'de_DE\.utf8'; then
  if ! grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    if grep -q '^# *de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
      "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    else
      echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  fi
  "${sudo_cmd[@]}" locale-gen
fi
