# The toon outline pass per megapixel; the comparison with OpenCV's Canny is
# built only when OpenCV's image processing module is found.
km_benchmark(km_bench_toon_outline
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/toon_outline_bench.cpp
  DEPENDS km_render)
km_bench_link_opencv(km_bench_toon_outline)
