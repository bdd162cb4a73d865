# QxTextureImage::sample and sampleFiltered on 1024² and 4096² textures, with
# and without a key colour, on 1 and all threads (samples per second), against
# OpenImageIO's texture system when OpenImageIO is installed.
km_benchmark(km_bench_texture_sampling
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/texture_sampling_bench.cpp
  DEPENDS km_figures)
km_bench_link_openimageio(km_bench_texture_sampling)
