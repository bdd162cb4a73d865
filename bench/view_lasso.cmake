# Lasso selection: projecting figure vertices into pixels and testing them
# against the lasso, and the point-in-polygon test alone (UI builds only, as
# the lasso lives in the view library). Boost.Geometry's `within` is compared
# only when the Boost headers are installed (scripts/install-bench-peers.sh).
if(TARGET km_view)
  km_benchmark(km_bench_view_lasso
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/view_lasso_bench.cpp
    DEPENDS km_view)
  find_package(Boost QUIET)
  if(TARGET Boost::headers)
    target_link_libraries(km_bench_view_lasso PRIVATE Boost::headers)
    target_compile_definitions(km_bench_view_lasso PRIVATE KM_BENCH_WITH_BOOST_GEOMETRY=1)
  endif()
endif()
