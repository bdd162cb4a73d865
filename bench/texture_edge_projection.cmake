# Texture-space edges drawn into a 4096 x 4096 texture (no peer: no Debian
# library draws wrapped texture-space edges into bottom-up BGR rows).
km_benchmark(km_bench_texture_edge_projection
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/texture_edge_projection.cpp
  DEPENDS km_commands)
