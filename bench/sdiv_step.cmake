km_benchmark(km_bench_sdiv_step
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdiv_step_bench.cpp
  DEPENDS km_figures)
# OpenSubdiv (Debian libosd-dev) for a comparison of the Catmull-Clark step.
# Found by hand: the package's CMake export names static libraries it does
# not ship, so find_package(OpenSubdiv) would stop the configure.
find_path(KM_OSD_INCLUDE_DIR opensubdiv/far/topologyRefinerFactory.h)
find_library(KM_OSD_CPU_LIBRARY osdCPU)
if(KM_OSD_INCLUDE_DIR AND KM_OSD_CPU_LIBRARY)
  target_include_directories(km_bench_sdiv_step SYSTEM PRIVATE ${KM_OSD_INCLUDE_DIR})
  target_link_libraries(km_bench_sdiv_step PRIVATE ${KM_OSD_CPU_LIBRARY})
  target_compile_definitions(km_bench_sdiv_step PRIVATE KM_BENCH_WITH_OSD=1)
endif()
# OpenMesh's uniform Catmull-Clark and Loop subdividers on the same grids,
# only when it is installed (scripts/install-bench-peers.sh).
km_bench_link_openmesh(km_bench_sdiv_step)
