km_benchmark(km_bench_mesh_boolean
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_boolean_bench.cpp
  DEPENDS km_figures)
# The comparison with CGAL's corefinement union is built only when CGAL is
# installed (scripts/install-bench-peers.sh).
find_package(CGAL QUIET)
if(TARGET CGAL::CGAL)
  target_link_libraries(km_bench_mesh_boolean PRIVATE CGAL::CGAL)
  target_compile_definitions(km_bench_mesh_boolean PRIVATE KM_BENCH_WITH_CGAL=1)
endif()
