# The 3D painting index on about 10^6 textured triangles: session start, pick
# and pixel-box lookups, against Boost.Geometry's rtree and libspatialindex
# when found (scripts/install-bench-peers.sh).
km_benchmark(km_bench_paint_index
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/paint_index_bench.cpp
  DEPENDS km_materials)
find_package(Boost QUIET)
if(TARGET Boost::headers)
  target_link_libraries(km_bench_paint_index PRIVATE Boost::headers)
  target_compile_definitions(km_bench_paint_index PRIVATE KM_BENCH_WITH_BOOST_GEOMETRY=1)
endif()
find_path(KM_SPATIALINDEX_INCLUDE_DIR spatialindex/SpatialIndex.h)
find_library(KM_SPATIALINDEX_LIBRARY NAMES spatialindex)
if(KM_SPATIALINDEX_INCLUDE_DIR AND KM_SPATIALINDEX_LIBRARY)
  target_include_directories(km_bench_paint_index SYSTEM PRIVATE ${KM_SPATIALINDEX_INCLUDE_DIR})
  target_link_libraries(km_bench_paint_index PRIVATE ${KM_SPATIALINDEX_LIBRARY})
  target_compile_definitions(km_bench_paint_index PRIVATE KM_BENCH_WITH_SPATIALINDEX=1)
endif()
