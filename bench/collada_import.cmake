# Collada import of grid meshes (10^4 … 10^6 triangles, normals and one UV
# set) and of a 1,000-joint animated rig, in bytes per second; the comparison
# with assimp's importer is built only when its package is installed.
km_benchmark(km_bench_collada_import
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/collada_import_bench.cpp
  DEPENDS km_exchange)
find_package(assimp QUIET CONFIG)
if(assimp_FOUND)
  target_link_libraries(km_bench_collada_import PRIVATE assimp::assimp)
  target_compile_definitions(km_bench_collada_import PRIVATE KM_BENCH_WITH_ASSIMP=1)
endif()
