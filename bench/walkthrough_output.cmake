# Walkthrough output: fitting a captured picture to the movie frame, against
# libswscale's bilinear scaler when it is installed, and the camera pose at
# every position of a long camera path (UI builds only).
if(TARGET km_view)
  km_benchmark(km_bench_walkthrough_output
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/walkthrough_output_bench.cpp
    DEPENDS km_view km_animation)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(KM_SWSCALE QUIET IMPORTED_TARGET libswscale libavutil)
    if(KM_SWSCALE_FOUND)
      target_link_libraries(km_bench_walkthrough_output PRIVATE PkgConfig::KM_SWSCALE)
      target_compile_definitions(km_bench_walkthrough_output PRIVATE KM_BENCH_WITH_SWSCALE=1)
    endif()
  endif()
endif()
