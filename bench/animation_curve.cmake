km_benchmark(km_bench_animation_curve
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/animation_curve_bench.cpp
  DEPENDS km_figures)
