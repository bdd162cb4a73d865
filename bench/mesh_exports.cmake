# The extension interface's mesh from free triangles: one million triangles
# through km_triangleMesh_initWithTriangles, against meshoptimizer's exact
# vertex remap when that peer is installed (scripts/install-bench-peers.sh).
km_benchmark(km_bench_mesh_exports
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_exports_bench.cpp
  DEPENDS km_api km_api_exports)
find_package(meshoptimizer QUIET)
if(TARGET meshoptimizer::meshoptimizer)
  target_link_libraries(km_bench_mesh_exports PRIVATE meshoptimizer::meshoptimizer)
  target_compile_definitions(km_bench_mesh_exports PRIVATE KM_BENCH_WITH_MESHOPTIMIZER=1)
endif()
