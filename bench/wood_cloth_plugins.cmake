# The wood's view-ray call with normal relief (four ring evaluations per call)
# and the cloth's lighting with 1, 4 and 16 lights, on the plug-ins' cores;
# the cloth's table build. No Debian library offers either shader.
km_benchmark(km_bench_wood_cloth_plugins
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/wood_cloth_plugins_bench.cpp
  DEPENDS km_plugin_wood_core km_plugin_cloth_core km_materials)
km_link_host_services(km_bench_wood_cloth_plugins)
