km_benchmark(km_bench_polygon_mesh
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/polygon_mesh_bench.cpp
  DEPENDS km_figures)
# OpenMesh builds its polygon mesh from the same index lists, only when it is
# installed (scripts/install-bench-peers.sh).
km_bench_link_openmesh(km_bench_polygon_mesh)
