# The glare image effect on a full-HD image; the comparison with OpenCV's
# dilate plus box filter is built only when OpenCV's image processing module
# is found.
if(TARGET km_plugin_glare_core)
  km_benchmark(km_bench_glare_effect
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/glare_effect_bench.cpp
    DEPENDS km_plugin_glare_core)
  km_bench_link_opencv(km_bench_glare_effect)
endif()
