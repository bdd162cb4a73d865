km_benchmark(km_bench_render_background_preview
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_background_preview_bench.cpp
  DEPENDS km_render)
