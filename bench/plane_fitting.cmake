km_benchmark(km_bench_plane_fitting
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/plane_fitting_bench.cpp
  DEPENDS km_geometry)
# The comparison with Eigen's SelfAdjointEigenSolver is built only when Eigen
# is installed (scripts/install-bench-peers.sh).
if(TARGET Eigen3::Eigen)
  target_link_libraries(km_bench_plane_fitting PRIVATE Eigen3::Eigen)
  target_compile_definitions(km_bench_plane_fitting PRIVATE KM_BENCH_WITH_EIGEN=1)
endif()
