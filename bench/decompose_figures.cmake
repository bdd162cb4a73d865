# No peer: no Debian library takes a scene's figures apart.
km_benchmark(km_bench_decompose_figures
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/decompose_figures.cpp
  DEPENDS km_commands km_document)
