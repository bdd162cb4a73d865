# DXF exchange: import of 10^6 3DFACEs and 10^6 LINEs, export of a 10^6-
# triangle mesh, a chain of 10^4 blocks and a HATCH of 10^3 to 10^5 boundary edges.
# The comparisons with assimp's importer and the GLU tessellator are built
# only when they are found.
km_benchmark(km_bench_dxf_exchange
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dxf_exchange_bench.cpp
  DEPENDS km_exchange)
km_bench_link_peer(km_bench_dxf_exchange ASSIMP assimp::assimp)
km_bench_link_glu(km_bench_dxf_exchange)
