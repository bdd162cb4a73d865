km_benchmark(km_bench_loop_surface_rays
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/loop_surface_rays_bench.cpp
  DEPENDS km_render)
# Embree (Debian libembree-dev) traces the same micro-triangles when found.
km_bench_link_peer(km_bench_loop_surface_rays EMBREE embree)
