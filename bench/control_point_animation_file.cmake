km_benchmark(km_bench_control_point_animation_file
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/control_point_animation_file_bench.cpp
  DEPENDS km_operations km_document)
