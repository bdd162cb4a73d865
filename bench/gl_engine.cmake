# The views' GL engine on its drawing thread (Qt and GL; UI builds only). Run
# by hand under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
if(TARGET km_view)
  km_benchmark(km_bench_gl_engine
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gl_engine_bench.cpp
    DEPENDS km_view)
endif()
