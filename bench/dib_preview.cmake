# Scaled painting of a large bottom-up BGR image (Qt; UI builds only).
if(TARGET km_app_controls)
  km_benchmark(km_bench_dib_preview
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dib_preview_bench.cpp
    DEPENDS km_app_controls)
endif()
