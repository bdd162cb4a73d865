km_benchmark(km_bench_trim_projection
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/trim_projection_bench.cpp
  DEPENDS km_figures)
