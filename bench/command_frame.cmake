km_benchmark(km_bench_command_frame
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/command_frame_bench.cpp
  DEPENDS km_commands km_document)
