# Mesh exchange of a million triangles: binary and ASCII STL, OBJ and 3DS
# read through the loader's readers, STL and 3DS written through the exports.
# The comparison with assimp is built only when its package is installed.
km_benchmark(km_bench_mesh_exchange_peers
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_exchange_peers_bench.cpp
  DEPENDS km_exchange)
find_package(assimp QUIET CONFIG)
if(assimp_FOUND)
  target_link_libraries(km_bench_mesh_exchange_peers PRIVATE assimp::assimp)
  target_compile_definitions(km_bench_mesh_exchange_peers PRIVATE KM_BENCH_WITH_ASSIMP=1)
endif()
