km_benchmark(km_bench_mesh_normals
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_normals_bench.cpp
  DEPENDS km_figures)
# OpenMesh's update_normals on the same triangles, only when it is installed
# (scripts/install-bench-peers.sh).
find_path(KM_OPENMESH_INCLUDE_DIR OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh)
find_library(KM_OPENMESH_CORE_LIBRARY NAMES OpenMeshCore)
if(KM_OPENMESH_INCLUDE_DIR AND KM_OPENMESH_CORE_LIBRARY)
  target_include_directories(km_bench_mesh_normals SYSTEM PRIVATE ${KM_OPENMESH_INCLUDE_DIR})
  target_link_libraries(km_bench_mesh_normals PRIVATE ${KM_OPENMESH_CORE_LIBRARY})
  target_compile_definitions(km_bench_mesh_normals PRIVATE KM_BENCH_WITH_OPENMESH=1)
endif()
