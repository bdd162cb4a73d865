# A scene of two million triangles in the views' engine: a click-select (the
# selection pass and the exact pick), a window resize with its frame, and a
# full frame (Qt and GL; UI builds only). Run by hand under xvfb-run with
# LIBGL_ALWAYS_SOFTWARE=1.
if(TARGET km_view)
  km_benchmark(km_bench_view_scene
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/view_scene_bench.cpp
    DEPENDS km_view)
endif()
