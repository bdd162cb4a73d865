km_benchmark(km_bench_metaball_ball
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/metaball_ball_bench.cpp
  DEPENDS km_metaball)
