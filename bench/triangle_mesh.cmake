km_benchmark(km_bench_triangle_mesh
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/triangle_mesh_bench.cpp
  DEPENDS km_figures)
# The comparison with OpenMesh's add_face is built only when OpenMesh is
# installed (scripts/install-bench-peers.sh).
km_bench_link_openmesh(km_bench_triangle_mesh)
