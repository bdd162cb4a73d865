km_benchmark(km_bench_sweeps
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sweeps_bench.cpp
  DEPENDS km_operations km_document)
