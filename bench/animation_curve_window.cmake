km_benchmark(km_bench_animation_curve_window
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/animation_curve_window_bench.cpp
  DEPENDS km_animation)
# The comparison with SISL's knot insertion (s1017) is built only when
# libsisl-dev is installed (scripts/install-bench-peers.sh).
find_path(SISL_INCLUDE_DIR sisl.h QUIET)
find_library(SISL_LIB sisl QUIET)
if(SISL_INCLUDE_DIR AND SISL_LIB)
  target_include_directories(km_bench_animation_curve_window PRIVATE ${SISL_INCLUDE_DIR})
  target_link_libraries(km_bench_animation_curve_window PRIVATE ${SISL_LIB})
  target_compile_definitions(km_bench_animation_curve_window PRIVATE KM_BENCH_WITH_SISL=1)
endif()
