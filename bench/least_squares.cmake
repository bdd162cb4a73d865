km_benchmark(km_bench_least_squares
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/least_squares_bench.cpp
  DEPENDS km_geometry)
