km_benchmark(km_bench_drag_deform
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/drag_deform_bench.cpp
  DEPENDS km_operations km_document)
