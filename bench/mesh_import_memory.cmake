# The memory a million-triangle import adds to the program: binary STL as a
# triangle mesh, OBJ as a triangle mesh and as the subdivision surface it
# makes by default, each read through the loader with undo, drawn once and
# picked once; bytes per triangle as counters. Qt and GL: UI builds only, run
# under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
if(TARGET km_view)
  km_benchmark(km_bench_mesh_import_memory
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mesh_import_memory_bench.cpp
    DEPENDS km_view km_exchange)
endif()
