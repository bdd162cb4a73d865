km_benchmark(km_bench_mesh_refine
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_refine_bench.cpp
  DEPENDS km_mesh)
