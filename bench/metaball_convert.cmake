km_benchmark(km_bench_metaball_convert
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/metaball_convert_bench.cpp
  DEPENDS km_metaball)
