km_benchmark(km_bench_point_index
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/point_index_bench.cpp
  DEPENDS km_geometry)
