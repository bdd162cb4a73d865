# The add dialogs' two roads on large generated solids: the subdivision
# road's corner merge and the triangle-mesh road (add, topology, normals).
km_benchmark(km_bench_add_primitives
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/add_primitives_bench.cpp
  DEPENDS km_commands)
# Comparisons with VTK (vtkCleanPolyData; vtkSphereSource with
# vtkPolyDataNormals) and meshoptimizer's exact vertex remap, each built only
# when its peer is installed (scripts/install-bench-peers.sh).
find_package(VTK QUIET COMPONENTS CommonCore CommonDataModel FiltersCore FiltersSources)
if(VTK_FOUND)
  target_link_libraries(km_bench_add_primitives PRIVATE ${VTK_LIBRARIES})
  target_compile_definitions(km_bench_add_primitives PRIVATE KM_BENCH_WITH_VTK=1)
  if(COMMAND vtk_module_autoinit)
    vtk_module_autoinit(TARGETS km_bench_add_primitives MODULES ${VTK_LIBRARIES})
  endif()
endif()
km_bench_link_peer(km_bench_add_primitives MESHOPTIMIZER meshoptimizer::meshoptimizer)
