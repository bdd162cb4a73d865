km_benchmark(km_bench_mesh_normals
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_normals_bench.cpp
  DEPENDS km_figures)
# OpenMesh's update_normals on the same triangles, only when it is installed
# (scripts/install-bench-peers.sh).
km_bench_link_openmesh(km_bench_mesh_normals)
