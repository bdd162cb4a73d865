#!/usr/bin/env bash
# Installs the libraries that benchmarks compare against. Never needed to
# build or test the program: CMake finds these quietly and builds a
# comparison benchmark only when its peer is present.
set -euo pipefail
peers=(libeigen3-dev libcgal-dev libboost-dev
       libocct-modeling-data-dev libocct-modeling-algorithms-dev libtbb-dev
       libopenmesh-dev libembree-dev libmeshoptimizer-dev
       libvtk9-dev libopenvdb-dev libsisl-dev libosd-dev libcminpack-dev
       libdeflate-dev libswscale-dev libstb-dev libnanoflann-dev
       liborocos-kdl-dev libspatialindex-dev libmypaint-dev
       povray libopencv-dev libopenimageio-dev openimageio-tools libnoise-dev)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${peers[@]}"
