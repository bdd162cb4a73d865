km_benchmark(km_bench_mesh_bevel
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_bevel_bench.cpp
  DEPENDS km_mesh)
