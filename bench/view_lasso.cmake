# Lasso selection: projecting figure vertices into pixels and testing them
# against the lasso, and the point-in-polygon test alone (UI builds only, as
# the lasso lives in the view library). Boost.Geometry's `within` is compared
# only when the Boost headers are installed (scripts/install-bench-peers.sh).
if(TARGET km_view)
  km_benchmark(km_bench_view_lasso
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/view_lasso_bench.cpp
    DEPENDS km_view)
  km_bench_link_peer(km_bench_view_lasso BOOST_GEOMETRY Boost::headers)
endif()
