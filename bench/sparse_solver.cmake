km_benchmark(km_bench_sparse_solver
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sparse_solver_bench.cpp
  DEPENDS km_geometry)
# The comparison with Eigen's conjugate-gradient solvers is built only when
# Eigen is installed (scripts/install-bench-peers.sh).
if(TARGET Eigen3::Eigen)
  target_link_libraries(km_bench_sparse_solver PRIVATE Eigen3::Eigen)
  target_compile_definitions(km_bench_sparse_solver PRIVATE KM_BENCH_WITH_EIGEN=1)
endif()
