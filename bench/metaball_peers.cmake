km_benchmark(km_bench_metaball_peers
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/metaball_peers_bench.cpp
  DEPENDS km_metaball km_figures)
# The comparisons with VTK's flying edges and OpenVDB's volumeToMesh are built
# only when those libraries are installed (scripts/install-bench-peers.sh).
km_bench_link_vtk(km_bench_metaball_peers CommonCore CommonDataModel FiltersCore)
find_package(OpenVDB QUIET)
if(TARGET OpenVDB::openvdb)
  target_link_libraries(km_bench_metaball_peers PRIVATE OpenVDB::openvdb)
  target_compile_definitions(km_bench_metaball_peers PRIVATE KM_BENCH_WITH_OPENVDB=1)
else()
  # Debian ships its find module outside CMake's module path: fall back to
  # the header and library themselves (OpenVDB's headers need TBB).
  find_path(KM_OPENVDB_INCLUDE_DIR openvdb/openvdb.h)
  find_library(KM_OPENVDB_LIBRARY openvdb)
  find_library(KM_IMATH_LIBRARY NAMES Imath Imath-3_1)
  find_package(TBB QUIET)
  if(KM_OPENVDB_INCLUDE_DIR AND KM_OPENVDB_LIBRARY AND KM_IMATH_LIBRARY AND TARGET TBB::tbb)
    target_include_directories(km_bench_metaball_peers SYSTEM PRIVATE ${KM_OPENVDB_INCLUDE_DIR})
    target_link_libraries(km_bench_metaball_peers PRIVATE ${KM_OPENVDB_LIBRARY} ${KM_IMATH_LIBRARY}
                          TBB::tbb)
    target_compile_definitions(km_bench_metaball_peers PRIVATE KM_BENCH_WITH_OPENVDB=1)
  endif()
endif()
