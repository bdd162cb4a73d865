# Drawing a 1000 x 1000 height map, smooth and flat, into an off-screen
# framebuffer (Qt and GL; UI builds only). Run by hand under xvfb-run with
# LIBGL_ALWAYS_SOFTWARE=1 (llvmpipe).
if(TARGET km_view)
  km_benchmark(km_bench_height_map_draw
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/height_map_draw_bench.cpp
    DEPENDS km_view)
endif()
