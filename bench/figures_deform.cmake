km_benchmark(km_bench_figures_deform
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/figures_deform_bench.cpp
  DEPENDS km_figures)
