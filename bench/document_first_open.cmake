# Opening the loading benchmarks' mixed document as a user waits for it: the
# read, the document taking it, the draw lists and the first frame (Qt and
# GL; UI builds only). Run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
if(TARGET km_view)
  km_benchmark(km_bench_document_first_open
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/document_first_open_bench.cpp
    DEPENDS km_view)
endif()
