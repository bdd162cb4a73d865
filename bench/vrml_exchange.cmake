# VRML exchange: import of a 10^6-triangle IndexedFaceSet (VRML 1.0 and
# VRML97), export of a 10^6-triangle mesh and polygon triangulation. The
# comparisons with Coin3D and the GLU tessellator are built only when they
# are found.
km_benchmark(km_bench_vrml_exchange
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vrml_exchange_bench.cpp
  DEPENDS km_exchange)
find_package(Coin QUIET CONFIG)
km_bench_link_peer(km_bench_vrml_exchange COIN Coin::Coin)
km_bench_link_glu(km_bench_vrml_exchange)
