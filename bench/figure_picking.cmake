# Exact figure picking without GL (view library, UI builds only). The solid
# mesh is compared with Embree's ray query when Embree is installed
# (scripts/install-bench-peers.sh).
if(TARGET km_view)
  km_benchmark(km_bench_figure_picking
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/figure_picking_bench.cpp
    DEPENDS km_view)
  km_bench_link_peer(km_bench_figure_picking EMBREE embree)
endif()
