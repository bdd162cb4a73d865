km_benchmark(km_bench_polygon_mesh
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/polygon_mesh_bench.cpp
  DEPENDS km_figures)
# OpenMesh builds its polygon mesh from the same index lists, only when it is
# installed (scripts/install-bench-peers.sh).
find_path(KM_OPENMESH_INCLUDE_DIR OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh)
find_library(KM_OPENMESH_CORE_LIBRARY NAMES OpenMeshCore)
if(KM_OPENMESH_INCLUDE_DIR AND KM_OPENMESH_CORE_LIBRARY)
  target_include_directories(km_bench_polygon_mesh SYSTEM PRIVATE ${KM_OPENMESH_INCLUDE_DIR})
  target_link_libraries(km_bench_polygon_mesh PRIVATE ${KM_OPENMESH_CORE_LIBRARY})
  target_compile_definitions(km_bench_polygon_mesh PRIVATE KM_BENCH_WITH_OPENMESH=1)
endif()
