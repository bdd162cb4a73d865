km_benchmark(km_bench_animation_position
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/animation_position_bench.cpp
  DEPENDS km_document)
