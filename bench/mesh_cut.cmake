km_benchmark(km_bench_mesh_cut
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_cut_bench.cpp
  DEPENDS km_figures)
