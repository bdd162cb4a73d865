# The material preview: the analytic sphere, plain and with a BRDF effect.
km_benchmark(km_bench_material_preview
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/material_preview_bench.cpp
  DEPENDS km_render)
