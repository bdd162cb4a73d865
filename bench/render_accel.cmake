km_benchmark(km_bench_render_accel
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_accel_bench.cpp
  DEPENDS km_render km_render_fixtures)
find_package(embree 3 QUIET)
if(embree_FOUND AND TARGET embree)
  target_link_libraries(km_bench_render_accel PRIVATE embree)
  target_compile_definitions(km_bench_render_accel PRIVATE KM_BENCH_WITH_EMBREE=1)
endif()
