# The 3D painting index on about 10^6 textured triangles: session start, pick
# and pixel-box lookups, against Boost.Geometry's rtree and libspatialindex
# when found (scripts/install-bench-peers.sh).
km_benchmark(km_bench_paint_index
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/paint_index_bench.cpp
  DEPENDS km_materials)
km_bench_link_peer(km_bench_paint_index BOOST_GEOMETRY Boost::headers)
find_path(KM_SPATIALINDEX_INCLUDE_DIR spatialindex/SpatialIndex.h)
find_library(KM_SPATIALINDEX_LIBRARY NAMES spatialindex)
km_bench_link_files(km_bench_paint_index SPATIALINDEX ${KM_SPATIALINDEX_INCLUDE_DIR} ${KM_SPATIALINDEX_LIBRARY})
