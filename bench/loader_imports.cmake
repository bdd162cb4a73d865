# Files through the program's loader (importFilesWithProgress without the
# progress window, into a fresh document): 100-face OBJ, Collada and VRML
# files, and 10^6-triangle OBJ, binary STL and Collada files, beside assimp's
# importer on the same files; idle and with every core busy.
km_benchmark(km_bench_loader_imports
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/loader_imports_bench.cpp
  DEPENDS km_exchange km_document)
km_bench_link_peer(km_bench_loader_imports ASSIMP assimp::assimp)
