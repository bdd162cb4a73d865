km_benchmark(km_bench_loop_surface
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/loop_surface_bench.cpp
  DEPENDS km_subdivision)
# The fit's solves against Eigen's least-squares conjugate gradient are built
# only when Eigen is found.
if(TARGET Eigen3::Eigen)
  target_link_libraries(km_bench_loop_surface PRIVATE Eigen3::Eigen)
  target_compile_definitions(km_bench_loop_surface PRIVATE KM_BENCH_WITH_EIGEN=1)
endif()
# OpenSubdiv (Debian libosd-dev) for a comparison of the refinement with its
# uniform Loop refinement.
km_bench_link_opensubdiv(km_bench_loop_surface)
