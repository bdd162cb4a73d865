km_benchmark(km_bench_mesh_cleanup
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_cleanup_bench.cpp
  DEPENDS km_mesh)
