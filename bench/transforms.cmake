km_benchmark(km_bench_transforms
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/transforms_bench.cpp
  DEPENDS km_geometry)
# The comparison with Eigen's dense matrices is built only when Eigen is
# installed (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_transforms EIGEN Eigen3::Eigen)
