km_benchmark(km_bench_line_commands
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/line_commands.cpp
  DEPENDS km_commands)
# The comparisons with CGAL's segment sweep and AABB tree and with
# Boost.Geometry's rtree are built only when their peers are installed
# (scripts/install-bench-peers.sh).
find_package(CGAL QUIET)
if(TARGET CGAL::CGAL)
  target_link_libraries(km_bench_line_commands PRIVATE CGAL::CGAL)
  target_compile_definitions(km_bench_line_commands PRIVATE KM_BENCH_WITH_CGAL=1)
endif()
find_package(Boost QUIET)
if(TARGET Boost::headers)
  target_link_libraries(km_bench_line_commands PRIVATE Boost::headers)
  target_compile_definitions(km_bench_line_commands PRIVATE KM_BENCH_WITH_BOOST_GEOMETRY=1)
endif()
