# IGES export of a 10^5-triangle mesh (1.1 × 10^6 entities) through the
# writer and the export's buffered output, in MB/s (no peer).
km_benchmark(km_bench_iges_export
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/iges_export_bench.cpp
  DEPENDS km_exchange)
