km_benchmark(km_bench_sdiv_step
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdiv_step_bench.cpp
  DEPENDS km_figures)
# OpenSubdiv (Debian libosd-dev) for a comparison of the Catmull-Clark step.
km_bench_link_opensubdiv(km_bench_sdiv_step)
# OpenMesh's uniform Catmull-Clark and Loop subdividers on the same grids,
# only when it is installed (scripts/install-bench-peers.sh).
km_bench_link_openmesh(km_bench_sdiv_step)
