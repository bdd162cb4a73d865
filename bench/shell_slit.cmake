km_benchmark(km_bench_shell_slit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/shell_slit_bench.cpp
  DEPENDS km_operations km_document)
