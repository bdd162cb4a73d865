km_benchmark(km_bench_animation_curve_window
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/animation_curve_window_bench.cpp
  DEPENDS km_animation)
# The comparison with SISL's knot insertion (s1017) is built only when
# libsisl-dev is installed (scripts/install-bench-peers.sh).
km_bench_link_sisl(km_bench_animation_curve_window)
