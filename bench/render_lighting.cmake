km_benchmark(km_bench_render_lighting
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_lighting_bench.cpp
  DEPENDS km_render km_render_fixtures)
km_bench_link_peer(km_bench_render_lighting EMBREE embree)
