km_benchmark(km_bench_polygon_triangulation
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/polygon_triangulation_bench.cpp
  DEPENDS km_geometry)
# The comparison with CGAL's constrained Delaunay triangulation is built only
# when CGAL is installed (scripts/install-bench-peers.sh).
find_package(CGAL QUIET)
if(TARGET CGAL::CGAL)
  target_link_libraries(km_bench_polygon_triangulation PRIVATE CGAL::CGAL)
  target_compile_definitions(km_bench_polygon_triangulation PRIVATE KM_BENCH_WITH_CGAL=1)
endif()
