km_benchmark(km_bench_mesh_topology_ops
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_topology_ops_bench.cpp
  DEPENDS km_mesh)
# CGAL's polygon-soup orientation and connected components on the same
# triangles, only when CGAL is installed (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_mesh_topology_ops CGAL CGAL::CGAL)
