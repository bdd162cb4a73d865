# Selection-buffer picking and frame capture on the view engine (UI builds
# only; run by hand under xvfb-run). CPU ray picking with Embree is compared
# only when Embree is installed (scripts/install-bench-peers.sh).
if(TARGET km_view)
  km_benchmark(km_bench_gl_picking
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gl_picking_bench.cpp
    DEPENDS km_view)
  km_bench_link_peer(km_bench_gl_picking EMBREE embree)
endif()
