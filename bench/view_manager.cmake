# The view manager on a large scene: draw-list rebuilds, the drawing lock's
# latency against a drawing thread, and select-all undo/redo (UI builds only;
# run by hand under xvfb-run).
if(TARGET km_view)
  km_benchmark(km_bench_view_manager
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/view_manager_bench.cpp
    DEPENDS km_view)
endif()
