km_benchmark(km_bench_metaball_rays
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/metaball_rays_bench.cpp
  DEPENDS km_metaball km_figures)
