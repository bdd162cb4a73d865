# The extension interface's mesh from free triangles: one million triangles
# through km_triangleMesh_initWithTriangles, against meshoptimizer's exact
# vertex remap when that peer is installed (scripts/install-bench-peers.sh).
km_benchmark(km_bench_mesh_exports
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_exports_bench.cpp
  DEPENDS km_api km_api_exports)
km_bench_link_peer(km_bench_mesh_exports MESHOPTIMIZER meshoptimizer::meshoptimizer)
