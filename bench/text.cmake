km_benchmark(km_bench_text
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_bench.cpp
  DEPENDS km_figures)
