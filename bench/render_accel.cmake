km_benchmark(km_bench_render_accel
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_accel_bench.cpp
  DEPENDS km_render km_render_fixtures)
km_bench_link_peer(km_bench_render_accel EMBREE embree)
