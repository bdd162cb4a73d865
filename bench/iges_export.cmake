# IGES export of a 10^5-triangle mesh (1.1 × 10^6 entities) through the
# writer and the export's buffered output, in MB/s (no peer).
km_benchmark(km_bench_iges_export
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/iges_export_bench.cpp
  DEPENDS km_exchange)
# 10^3 trimmed surfaces against OpenCASCADE's IGESControl_Writer, when its
# packages are installed.
km_bench_link_occt(km_bench_iges_export TKernel TKMath TKG3d TKGeomBase TKBRep TKTopAlgo
                   TKXSBase TKIGES)
