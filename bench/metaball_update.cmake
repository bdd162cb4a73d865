km_benchmark(km_bench_metaball_update
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/metaball_update_bench.cpp
  DEPENDS km_metaball km_figures km_document)
