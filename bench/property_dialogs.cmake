km_benchmark(km_bench_property_dialogs
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/property_dialogs_bench.cpp
  DEPENDS km_figures)
