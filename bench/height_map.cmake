# Heights of a height map read from a 4096 x 4096 image, and the grid built
# from them.
km_benchmark(km_bench_height_map
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/height_map_bench.cpp
  DEPENDS km_interaction)
