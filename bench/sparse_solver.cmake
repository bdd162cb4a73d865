km_benchmark(km_bench_sparse_solver
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sparse_solver_bench.cpp
  DEPENDS km_geometry)
# The comparison with Eigen's conjugate-gradient solvers is built only when
# Eigen is installed (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_sparse_solver EIGEN Eigen3::Eigen)
