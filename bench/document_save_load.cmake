# Saving and opening a native document with a million-triangle mesh, a 4096²
# texture and 10,000 small figures: MB/s of file and stream bytes, peak RSS.
km_benchmark(km_bench_document_save_load
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/document_save_load_bench.cpp
  DEPENDS km_document)
