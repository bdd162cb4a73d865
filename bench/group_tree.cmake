km_benchmark(km_bench_group_tree
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/group_tree_bench.cpp
  DEPENDS km_operations)
