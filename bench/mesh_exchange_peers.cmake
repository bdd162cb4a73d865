# Mesh exchange of a million triangles: binary and ASCII STL, OBJ and 3DS
# read through the loader's readers, STL and 3DS written through the exports.
# The comparison with assimp is built only when its package is installed.
km_benchmark(km_bench_mesh_exchange_peers
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_exchange_peers_bench.cpp
  DEPENDS km_exchange)
km_bench_link_peer(km_bench_mesh_exchange_peers ASSIMP assimp::assimp)
