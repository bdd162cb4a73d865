# Drawing a million-triangle mesh figure into an off-screen framebuffer (Qt and
# GL; UI builds only). Run by hand under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
if(TARGET km_view)
  km_benchmark(km_bench_mesh_drawer
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_drawer_bench.cpp
    DEPENDS km_view)
endif()
