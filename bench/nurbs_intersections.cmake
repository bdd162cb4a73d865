km_benchmark(km_bench_nurbs_intersections
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/nurbs_intersections_bench.cpp
  DEPENDS km_nurbs)
# The comparison with OpenCASCADE's GeomAPI_IntCS is built only when its
# packages are installed.
km_bench_link_occt(km_bench_nurbs_intersections TKernel TKMath TKG3d TKGeomBase TKGeomAlgo)
