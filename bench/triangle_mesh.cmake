km_benchmark(km_bench_triangle_mesh
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/triangle_mesh_bench.cpp
  DEPENDS km_figures)
# The comparison with OpenMesh's add_face is built only when OpenMesh is
# installed (scripts/install-bench-peers.sh).
find_path(KM_OPENMESH_INCLUDE_DIR OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh)
find_library(KM_OPENMESH_CORE_LIBRARY NAMES OpenMeshCore)
if(KM_OPENMESH_INCLUDE_DIR AND KM_OPENMESH_CORE_LIBRARY)
  target_include_directories(km_bench_triangle_mesh SYSTEM PRIVATE ${KM_OPENMESH_INCLUDE_DIR})
  target_link_libraries(km_bench_triangle_mesh PRIVATE ${KM_OPENMESH_CORE_LIBRARY})
  target_compile_definitions(km_bench_triangle_mesh PRIVATE KM_BENCH_WITH_OPENMESH=1)
endif()
