km_benchmark(km_bench_sweeps
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sweeps_bench.cpp
  DEPENDS km_operations km_document)
# The comparison with Open CASCADE's prism, revolve and loft is built only
# when its packages are installed.
km_bench_link_occt(km_bench_sweeps TKernel TKMath TKG3d TKGeomBase TKBRep TKGeomAlgo TKTopAlgo
  TKPrim TKOffset TKMesh)
