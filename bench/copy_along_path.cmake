km_benchmark(km_bench_copy_along_path
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/copy_along_path_bench.cpp
  DEPENDS km_operations km_document)
