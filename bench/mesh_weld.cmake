km_benchmark(km_bench_mesh_weld
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_weld.cpp
  DEPENDS km_commands km_document)
# OpenMesh building the same triangle soup, only when it is installed
# (scripts/install-bench-peers.sh).
km_bench_link_openmesh(km_bench_mesh_weld)
