km_benchmark(km_bench_sdiv_surface
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdiv_surface_bench.cpp
  DEPENDS km_subdivision)
# OpenSubdiv (Debian libosd-dev) for a comparison of uniform refinement with
# creases.
km_bench_link_opensubdiv(km_bench_sdiv_surface)
