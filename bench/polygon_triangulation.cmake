km_benchmark(km_bench_polygon_triangulation
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/polygon_triangulation_bench.cpp
  DEPENDS km_geometry)
# The comparison with CGAL's constrained Delaunay triangulation is built only
# when CGAL is installed (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_polygon_triangulation CGAL CGAL::CGAL)
