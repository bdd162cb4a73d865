km_benchmark(km_bench_animation_curve_window
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/animation_curve_window_bench.cpp
  DEPENDS km_animation)
