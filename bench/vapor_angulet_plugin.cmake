# The vapor's volume march (view and shadow stretches) and the angulet's
# per-hit blend, on the program's own noise service.
if(TARGET km_plugin_nebulo_core AND TARGET km_plugin_angulet_core)
  km_benchmark(km_bench_vapor_angulet_plugin
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vapor_angulet_plugin_bench.cpp
    DEPENDS km_plugin_nebulo_core km_plugin_angulet_core km_materials)
  km_link_host_services(km_bench_vapor_angulet_plugin)
endif()
