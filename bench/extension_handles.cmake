km_benchmark(km_bench_extension_handles
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/extension_handles_bench.cpp
  DEPENDS km_api km_api_exports)
