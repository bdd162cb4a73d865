# A pen stroke's refresh on a 2048 x 2048 texture: the painted boxes sent as
# sub-images against a whole re-upload per segment (Qt and GL; UI builds only).
# Run by hand under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
if(TARGET km_view)
  km_benchmark(km_bench_paint_region_refresh
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/paint_region_refresh_bench.cpp
    DEPENDS km_view)
endif()
