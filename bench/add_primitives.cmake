# The add dialogs' two roads on large generated solids: the subdivision
# road's corner merge and the triangle-mesh road (add, topology, normals).
km_benchmark(km_bench_add_primitives
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/add_primitives_bench.cpp
  DEPENDS km_commands)
# Comparisons with VTK (vtkCleanPolyData; vtkSphereSource with
# vtkPolyDataNormals) and meshoptimizer's exact vertex remap, each built only
# when its peer is installed (scripts/install-bench-peers.sh).
km_bench_link_vtk(km_bench_add_primitives CommonCore CommonDataModel FiltersCore FiltersSources)
km_bench_link_peer(km_bench_add_primitives MESHOPTIMIZER meshoptimizer::meshoptimizer)
