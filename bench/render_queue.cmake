# The render's bounded row queue; the comparison with TBB's
# concurrent_bounded_queue is built only when TBB is found.
km_benchmark(km_bench_render_queue
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_queue_bench.cpp
  DEPENDS km_render)
find_package(TBB QUIET)
if(TARGET TBB::tbb)
  target_link_libraries(km_bench_render_queue PRIVATE TBB::tbb)
  target_compile_definitions(km_bench_render_queue PRIVATE KM_BENCH_WITH_TBB=1)
endif()
