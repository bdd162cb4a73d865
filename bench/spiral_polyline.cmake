# A spiral of 3.6 million segments into the polyline point list.
km_benchmark(km_bench_spiral_polyline
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/spiral_polyline_bench.cpp
  DEPENDS km_commands)
