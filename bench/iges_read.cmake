km_benchmark(km_bench_iges_read
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/iges_read_bench.cpp
  DEPENDS km_exchange)
# The files are written, and read for comparison, by OpenCASCADE when its
# packages are installed; otherwise the benchmark reads untrimmed patches of
# its own.
km_bench_link_occt(km_bench_iges_read TKernel TKMath TKG3d TKGeomBase TKBRep TKTopAlgo TKMesh
                   TKXSBase TKIGES)
