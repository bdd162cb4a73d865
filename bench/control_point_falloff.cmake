km_benchmark(km_bench_control_point_falloff
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/control_point_falloff_bench.cpp
  DEPENDS km_operations km_figures)
