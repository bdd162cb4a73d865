km_benchmark(km_bench_nurbs_knots
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/nurbs_knots_bench.cpp
  DEPENDS km_nurbs)
# The comparison with OpenCASCADE's Geom_BSplineCurve is built only when its
# packages are installed (scripts/install-bench-peers.sh).
km_bench_link_occt(km_bench_nurbs_knots TKernel TKMath TKG3d)
