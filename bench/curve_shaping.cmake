km_benchmark(km_bench_curve_shaping
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/curve_shaping_bench.cpp
  DEPENDS km_commands km_document)
# OpenSubdiv (Debian libosd-dev) as the patch-table peer, found by hand as
# for km_bench_sdiv_step.
find_path(KM_OSD_INCLUDE_DIR opensubdiv/far/topologyRefinerFactory.h)
find_library(KM_OSD_CPU_LIBRARY osdCPU)
if(KM_OSD_INCLUDE_DIR AND KM_OSD_CPU_LIBRARY)
  target_include_directories(km_bench_curve_shaping SYSTEM PRIVATE ${KM_OSD_INCLUDE_DIR})
  target_link_libraries(km_bench_curve_shaping PRIVATE ${KM_OSD_CPU_LIBRARY})
  target_compile_definitions(km_bench_curve_shaping PRIVATE KM_BENCH_WITH_OSD=1)
endif()
