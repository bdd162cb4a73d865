# The hue-and-saturation picture of the colour dialog's custom page (Qt; UI builds only).
if(TARGET km_app_controls)
  km_benchmark(km_bench_colour_picker
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/colour_picker_bench.cpp
    DEPENDS km_app_controls)
endif()
