# The hidden-line run phase by phase (view library, UI builds only). The
# crossings are compared with CGAL's 2D arrangement and the visibility rays
# with Embree when those are installed (scripts/install-bench-peers.sh).
if(TARGET km_view)
  km_benchmark(km_bench_hidden_line
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/hidden_line.cpp
    DEPENDS km_view)
  find_package(CGAL QUIET)
  if(TARGET CGAL::CGAL)
    target_link_libraries(km_bench_hidden_line PRIVATE CGAL::CGAL)
    target_compile_definitions(km_bench_hidden_line PRIVATE KM_BENCH_WITH_CGAL=1)
  endif()
  find_package(embree 3 QUIET)
  if(TARGET embree)
    target_link_libraries(km_bench_hidden_line PRIVATE embree)
    target_compile_definitions(km_bench_hidden_line PRIVATE KM_BENCH_WITH_EMBREE=1)
  endif()
endif()
