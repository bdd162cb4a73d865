km_benchmark(km_bench_sdiv_creases
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdiv_creases_bench.cpp
  DEPENDS km_figures)
