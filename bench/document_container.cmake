km_benchmark(km_bench_document_container
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/document_container_bench.cpp
  DEPENDS km_document)
# Peers, each comparison built only when its library is found.
if(TARGET km_libdeflate)
  target_link_libraries(km_bench_document_container PRIVATE km_libdeflate)
  target_compile_definitions(km_bench_document_container PRIVATE KM_BENCH_HAVE_LIBDEFLATE=1)
endif()
find_package(PNG QUIET)
if(PNG_FOUND)
  target_link_libraries(km_bench_document_container PRIVATE PNG::PNG)
  target_compile_definitions(km_bench_document_container PRIVATE KM_BENCH_HAVE_LIBPNG=1)
endif()
