km_benchmark(km_bench_nurbs_tessellation
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/nurbs_tessellation_bench.cpp
  DEPENDS km_nurbs)
# The comparison with OpenCASCADE's BRepMesh_IncrementalMesh is built only when
# its packages are installed.
km_bench_link_occt(km_bench_nurbs_tessellation TKernel TKMath TKG2d TKG3d TKGeomBase TKBRep TKGeomAlgo TKTopAlgo TKMesh)
