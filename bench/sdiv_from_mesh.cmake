km_benchmark(km_bench_sdiv_from_mesh
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdiv_from_mesh.cpp
  DEPENDS km_commands km_document)
# OpenSubdiv (Debian libosd-dev) as the peer.
km_bench_link_opensubdiv(km_bench_sdiv_from_mesh)
