km_benchmark(km_bench_render_lighting
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_lighting_bench.cpp
  DEPENDS km_render km_render_fixtures)
find_package(embree 3 QUIET)
if(embree_FOUND AND TARGET embree)
  target_link_libraries(km_bench_render_lighting PRIVATE embree)
  target_compile_definitions(km_bench_render_lighting PRIVATE KM_BENCH_WITH_EMBREE=1)
endif()
