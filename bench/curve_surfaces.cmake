km_benchmark(km_bench_curve_surfaces
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/curve_surfaces_bench.cpp
  DEPENDS km_commands)
# The comparisons with OpenCASCADE's GeomFill::Surface and
# GeomFill_BSplineCurves are built only when its packages are installed.
km_bench_link_occt(km_bench_curve_surfaces TKernel TKMath TKG3d TKGeomBase TKGeomAlgo)
