km_benchmark(km_bench_metaball_curve
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/metaball_curve_bench.cpp
  DEPENDS km_metaball)
# The biarc fit against cminpack's lmdif, only when cminpack is installed
# (scripts/install-bench-peers.sh).
find_path(KM_CMINPACK_INCLUDE_DIR cminpack.h PATH_SUFFIXES cminpack-1 cminpack)
find_library(KM_CMINPACK_LIBRARY NAMES cminpack)
if(KM_CMINPACK_INCLUDE_DIR AND KM_CMINPACK_LIBRARY)
  target_include_directories(km_bench_metaball_curve PRIVATE ${KM_CMINPACK_INCLUDE_DIR})
  target_link_libraries(km_bench_metaball_curve PRIVATE ${KM_CMINPACK_LIBRARY})
  target_compile_definitions(km_bench_metaball_curve PRIVATE KM_HAVE_CMINPACK=1)
endif()
