# Exact figure picking without GL (view library, UI builds only). The solid
# mesh is compared with Embree's ray query when Embree is installed
# (scripts/install-bench-peers.sh).
if(TARGET km_view)
  km_benchmark(km_bench_figure_picking
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/figure_picking_bench.cpp
    DEPENDS km_view)
  find_package(embree 3 QUIET)
  if(TARGET embree)
    target_link_libraries(km_bench_figure_picking PRIVATE embree)
    target_compile_definitions(km_bench_figure_picking PRIVATE KM_BENCH_WITH_EMBREE=1)
  endif()
endif()
