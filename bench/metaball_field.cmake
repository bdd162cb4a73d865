km_benchmark(km_bench_metaball_field
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/metaball_field_bench.cpp
  DEPENDS km_metaball km_figures)
