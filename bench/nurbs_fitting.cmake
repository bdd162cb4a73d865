km_benchmark(km_bench_nurbs_fitting
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/nurbs_fitting_bench.cpp
  DEPENDS km_nurbs)
# The comparisons with OpenCASCADE's GeomAPI_PointsToBSpline and
# GeomAPI_ProjectPointOnSurf are built only when its packages are installed.
km_bench_link_occt(km_bench_nurbs_fitting TKernel TKMath TKG3d TKGeomBase TKGeomAlgo)
