km_benchmark(km_bench_loop_surface
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/loop_surface_bench.cpp
  DEPENDS km_subdivision)
# The fit's solves against Eigen's least-squares conjugate gradient are built
# only when Eigen is found.
km_bench_link_peer(km_bench_loop_surface EIGEN Eigen3::Eigen)
# OpenSubdiv (Debian libosd-dev) for a comparison of the refinement with its
# uniform Loop refinement.
km_bench_link_opensubdiv(km_bench_loop_surface)
