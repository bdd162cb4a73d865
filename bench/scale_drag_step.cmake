km_benchmark(km_bench_scale_drag_step
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scale_drag_step_bench.cpp
  DEPENDS km_operations km_document)
