km_benchmark(km_bench_posing
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/posing_bench.cpp
  DEPENDS km_figures)
# The plain linear-blend skinning loop on Eigen is built only when Eigen is
# installed (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_posing EIGEN Eigen3::Eigen)
