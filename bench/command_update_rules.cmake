# One pass of every update rule of the main window's commands over a large
# document, as when a menu opens (UI builds only; run by hand under xvfb-run).
if(TARGET km_app)
  km_benchmark(km_bench_command_update_rules
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/command_update_rules_bench.cpp
    DEPENDS km_app)
endif()
