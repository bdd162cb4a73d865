km_benchmark(km_bench_animation_position
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/animation_position_bench.cpp
  DEPENDS km_document)
# The comparison with SISL's planar curve-line intersection (s1850) is built
# only when libsisl-dev is installed (scripts/install-bench-peers.sh).
km_bench_link_sisl(km_bench_animation_position)
