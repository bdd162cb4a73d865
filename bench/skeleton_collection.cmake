km_benchmark(km_bench_skeleton_collection
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/skeleton_collection_bench.cpp
  DEPENDS km_operations km_document)
