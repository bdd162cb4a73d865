# Triangle-count reduction (the whole collapse sequence and a level sweep) and
# one relaxation pass of a polygonized metaball mesh.
km_benchmark(km_bench_mesh_reduction
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_reduction_bench.cpp
  DEPENDS km_mesh km_metaball)
# Comparisons with meshoptimizer's simplifier and CGAL's edge-collapse
# simplification, each built only when its peer is installed
# (scripts/install-bench-peers.sh).
find_package(meshoptimizer QUIET)
if(TARGET meshoptimizer::meshoptimizer)
  target_link_libraries(km_bench_mesh_reduction PRIVATE meshoptimizer::meshoptimizer)
  target_compile_definitions(km_bench_mesh_reduction PRIVATE KM_BENCH_WITH_MESHOPTIMIZER=1)
endif()
find_package(CGAL QUIET)
if(TARGET CGAL::CGAL)
  target_link_libraries(km_bench_mesh_reduction PRIVATE CGAL::CGAL)
  target_compile_definitions(km_bench_mesh_reduction PRIVATE KM_BENCH_WITH_CGAL=1)
endif()
