km_benchmark(km_bench_polygon_filling
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/polygon_filling_bench.cpp
  DEPENDS km_figures)
# The comparison with CGAL's constrained Delaunay triangulation is built only
# when CGAL is installed (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_polygon_filling CGAL CGAL::CGAL)
