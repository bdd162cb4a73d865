km_benchmark(km_bench_placed_mesh
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/placed_mesh_bench.cpp
  DEPENDS km_interaction)
