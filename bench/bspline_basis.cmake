km_benchmark(km_bench_bspline_basis
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bspline_basis_bench.cpp
  DEPENDS km_geometry)
