km_benchmark(km_bench_spatial_indexes
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/spatial_indexes_bench.cpp
  DEPENDS km_geometry)
# The comparison with Boost.Geometry's rtree is built only when the Boost
# headers are installed (scripts/install-bench-peers.sh).
km_bench_link_peer(km_bench_spatial_indexes BOOST_GEOMETRY Boost::headers)
