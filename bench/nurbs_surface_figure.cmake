km_benchmark(km_bench_nurbs_surface_figure
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/nurbs_surface_figure_bench.cpp
  DEPENDS km_figures)
# The comparison with SISL's surface evaluation (s1421) is built only when
# libsisl-dev is installed (scripts/install-bench-peers.sh).
km_bench_link_sisl(km_bench_nurbs_surface_figure)
