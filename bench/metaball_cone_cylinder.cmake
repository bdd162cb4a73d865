km_benchmark(km_bench_metaball_cone_cylinder
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/metaball_cone_cylinder_bench.cpp
  DEPENDS km_metaball)
