# Drawing a polyline of 10^5 segments: the one-batch draw against per-segment
# drawPart, into an off-screen framebuffer (Qt and GL; UI builds only). Run by
# hand under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
if(TARGET km_view)
  km_benchmark(km_bench_polyline_draw
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/polyline_draw_bench.cpp
    DEPENDS km_view)
endif()
