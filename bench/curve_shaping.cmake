km_benchmark(km_bench_curve_shaping
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/curve_shaping_bench.cpp
  DEPENDS km_commands km_document)
# OpenSubdiv (Debian libosd-dev) as the patch-table peer.
km_bench_link_opensubdiv(km_bench_curve_shaping)
