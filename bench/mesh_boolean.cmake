km_benchmark(km_bench_mesh_boolean
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_boolean_bench.cpp
  DEPENDS km_figures)
# The comparison with CGAL's corefinement union is built only when CGAL is
# installed (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_mesh_boolean CGAL CGAL::CGAL)
