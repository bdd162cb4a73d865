# The gradient background's colour per ray, with the host's own noise and
# colour spline.
if(TARGET km_plugin_gradient_core)
  km_benchmark(km_bench_gradient_background
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gradient_background_bench.cpp
    DEPENDS km_plugin_gradient_core)
  km_link_host_services(km_bench_gradient_background)
endif()
