# One drag step of the texture placement per method on large meshes.
km_benchmark(km_bench_texture_mapping
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/texture_mapping_bench.cpp
  DEPENDS km_materials)
