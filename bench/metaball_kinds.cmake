km_benchmark(km_bench_metaball_kinds
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/metaball_kinds_bench.cpp
  DEPENDS km_metaball)
