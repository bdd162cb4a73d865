km_benchmark(km_bench_metaball_polygonizer
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/metaball_polygonizer_bench.cpp
  DEPENDS km_metaball km_figures)
