km_benchmark(km_bench_plane_fitting
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/plane_fitting_bench.cpp
  DEPENDS km_geometry)
# The comparison with Eigen's SelfAdjointEigenSolver is built only when Eigen
# is installed (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_plane_fitting EIGEN Eigen3::Eigen)
