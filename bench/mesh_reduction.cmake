# Triangle-count reduction (the whole collapse sequence and a level sweep) and
# one relaxation pass of a polygonized metaball mesh.
km_benchmark(km_bench_mesh_reduction
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_reduction_bench.cpp
  DEPENDS km_mesh km_metaball)
# Comparisons with meshoptimizer's simplifier and CGAL's edge-collapse
# simplification, each built only when its peer is installed
# (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_mesh_reduction MESHOPTIMIZER meshoptimizer::meshoptimizer)
km_bench_link_peer(km_bench_mesh_reduction CGAL CGAL::CGAL)
