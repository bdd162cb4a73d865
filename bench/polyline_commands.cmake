# "ポリライン作成" (32874) assembling 10^6 segments: the segment set and the
# whole command on a document.
km_benchmark(km_bench_polyline_commands
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/polyline_commands.cpp
  DEPENDS km_commands km_document)
