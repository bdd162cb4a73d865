km_benchmark(km_bench_loop_surface_rays
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/loop_surface_rays_bench.cpp
  DEPENDS km_render)
# Embree (Debian libembree-dev) traces the same micro-triangles when found.
find_package(embree 3 QUIET)
if(embree_FOUND AND TARGET embree)
  target_link_libraries(km_bench_loop_surface_rays PRIVATE embree)
  target_compile_definitions(km_bench_loop_surface_rays PRIVATE KM_BENCH_WITH_EMBREE=1)
endif()
