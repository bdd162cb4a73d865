# A part-selection release on a large scene through a real view manager: the
# pick drawers built for every part, the selection pass over them and the
# filter (UI builds only; run by hand under xvfb-run).
if(TARGET km_view)
  km_benchmark(km_bench_part_selection_release
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/part_selection_release.cpp
    DEPENDS km_view)
endif()
