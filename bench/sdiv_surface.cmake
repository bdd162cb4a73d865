km_benchmark(km_bench_sdiv_surface
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdiv_surface_bench.cpp
  DEPENDS km_subdivision)
# OpenSubdiv (Debian libosd-dev) for a comparison of uniform refinement with
# creases; found by hand as in sdiv_step.cmake.
find_path(KM_OSD_SURFACE_INCLUDE_DIR opensubdiv/far/topologyRefinerFactory.h)
find_library(KM_OSD_SURFACE_CPU_LIBRARY osdCPU)
if(KM_OSD_SURFACE_INCLUDE_DIR AND KM_OSD_SURFACE_CPU_LIBRARY)
  target_include_directories(km_bench_sdiv_surface SYSTEM PRIVATE ${KM_OSD_SURFACE_INCLUDE_DIR})
  target_link_libraries(km_bench_sdiv_surface PRIVATE ${KM_OSD_SURFACE_CPU_LIBRARY})
  target_compile_definitions(km_bench_sdiv_surface PRIVATE KM_BENCH_WITH_OSD=1)
endif()
