# The checker's and lattice's per-hit shading (kfm_getCrossMaterial's work),
# with and without turbulence, on the program's own noise service.
if(TARGET km_plugin_checker_core AND TARGET km_plugin_lattice_core)
  km_benchmark(km_bench_pattern_plugin
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pattern_plugin_bench.cpp
    DEPENDS km_plugin_checker_core km_plugin_lattice_core km_materials)
  km_link_host_services(km_bench_pattern_plugin)
endif()
