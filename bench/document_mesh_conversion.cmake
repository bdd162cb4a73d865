# Surface to triangle mesh: a 50 x 50-span bicubic at 4 x 4 samples per span,
# and a subdivision surface at level 3.
km_benchmark(km_bench_document_mesh_conversion
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/document_mesh_conversion_bench.cpp
  DEPENDS km_document)
