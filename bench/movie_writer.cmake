# The AVI movie writer: frames per second of uncompressed 1920 x 1080 frames
# through FFmpeg's muxer (no peer: the muxer is FFmpeg's own).
km_benchmark(km_bench_movie_writer
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/movie_writer_bench.cpp
  DEPENDS km_animation)
