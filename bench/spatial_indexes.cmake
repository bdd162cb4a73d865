km_benchmark(km_bench_spatial_indexes
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/spatial_indexes_bench.cpp
  DEPENDS km_geometry)
# The comparison with Boost.Geometry's rtree is built only when the Boost
# headers are installed (scripts/install-bench-peers.sh).
find_package(Boost QUIET)
if(TARGET Boost::headers)
  target_link_libraries(km_bench_spatial_indexes PRIVATE Boost::headers)
  target_compile_definitions(km_bench_spatial_indexes PRIVATE KM_BENCH_WITH_BOOST_GEOMETRY=1)
endif()
