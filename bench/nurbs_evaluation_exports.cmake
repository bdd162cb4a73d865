km_benchmark(km_bench_nurbs_evaluation_exports
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/nurbs_evaluation_exports_bench.cpp
  DEPENDS km_api km_api_exports)
