# QxTextureImage::sample and sampleFiltered on 1024² and 4096² textures, with
# and without a key colour, on 1 and all threads (samples per second).
km_benchmark(km_bench_texture_sampling
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/texture_sampling_bench.cpp
  DEPENDS km_figures)
