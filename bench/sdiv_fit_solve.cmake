km_benchmark(km_bench_sdiv_fit_solve
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdiv_fit_solve_bench.cpp
  DEPENDS km_subdivision)
