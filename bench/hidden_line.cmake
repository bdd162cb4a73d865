# The hidden-line run phase by phase (view library, UI builds only). The
# crossings are compared with CGAL's 2D arrangement and the visibility rays
# with Embree when those are installed (scripts/install-bench-peers.sh).
if(TARGET km_view)
  km_benchmark(km_bench_hidden_line
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/hidden_line.cpp
    DEPENDS km_view)
  km_bench_link_peer(km_bench_hidden_line CGAL CGAL::CGAL)
  km_bench_link_peer(km_bench_hidden_line EMBREE embree)
endif()
