km_benchmark(km_bench_mesh_topology_ops
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_topology_ops_bench.cpp
  DEPENDS km_mesh)
# CGAL's polygon-soup orientation and connected components on the same
# triangles, only when CGAL is installed (scripts/install-bench-peers.sh).
find_package(CGAL QUIET)
if(TARGET CGAL::CGAL)
  target_link_libraries(km_bench_mesh_topology_ops PRIVATE CGAL::CGAL)
  target_compile_definitions(km_bench_mesh_topology_ops PRIVATE KM_BENCH_WITH_CGAL=1)
endif()
