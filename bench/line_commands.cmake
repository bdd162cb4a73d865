km_benchmark(km_bench_line_commands
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/line_commands.cpp
  DEPENDS km_commands)
# The comparisons with CGAL's segment sweep and AABB tree and with
# Boost.Geometry's rtree are built only when their peers are installed
# (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_line_commands CGAL CGAL::CGAL)
km_bench_link_peer(km_bench_line_commands BOOST_GEOMETRY Boost::headers)
