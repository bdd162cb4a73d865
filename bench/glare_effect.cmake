# The glare image effect on a full-HD image; the comparison with OpenCV's
# dilate plus box filter is built only when OpenCV's image processing module
# is found.
if(TARGET km_plugin_glare_core)
  km_benchmark(km_bench_glare_effect
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/glare_effect_bench.cpp
    DEPENDS km_plugin_glare_core)
  find_package(OpenCV QUIET COMPONENTS core imgproc)
  if(OpenCV_FOUND)
    target_include_directories(km_bench_glare_effect SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
    target_link_libraries(km_bench_glare_effect PRIVATE ${OpenCV_LIBS})
    target_compile_definitions(km_bench_glare_effect PRIVATE KM_BENCH_WITH_OPENCV=1)
  endif()
endif()
