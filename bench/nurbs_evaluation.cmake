km_benchmark(km_bench_nurbs_evaluation
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/nurbs_evaluation_bench.cpp
  DEPENDS km_nurbs)
# The comparison with OpenCASCADE's Geom_BSplineCurve and Geom_BSplineSurface
# is built only when its packages are installed (scripts/install-bench-peers.sh).
km_bench_link_occt(km_bench_nurbs_evaluation TKernel TKMath TKG3d)
