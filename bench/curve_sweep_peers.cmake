km_benchmark(km_bench_curve_sweep_peers
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/curve_sweep_peers_bench.cpp
  DEPENDS km_operations km_nurbs)
# The comparison with OpenCASCADE's GeomFill_Pipe is built only when its
# packages are installed.
km_bench_link_occt(km_bench_curve_sweep_peers TKernel TKMath TKG3d TKGeomBase TKGeomAlgo)
