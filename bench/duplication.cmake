km_benchmark(km_bench_duplication
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/duplication_bench.cpp
  DEPENDS km_operations km_document)
