km_benchmark(km_bench_texture_pixels
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/texture_pixels_bench.cpp
  DEPENDS km_api km_api_exports)
