km_benchmark(km_bench_render_primitives
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_primitives_bench.cpp
  DEPENDS km_render)
km_bench_link_peer(km_bench_render_primitives EMBREE embree)
