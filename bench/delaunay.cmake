km_benchmark(km_bench_delaunay
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/delaunay_bench.cpp
  DEPENDS km_geometry)
# The comparison with CGAL's Delaunay triangulation is built only when CGAL is
# installed (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_delaunay CGAL CGAL::CGAL)
