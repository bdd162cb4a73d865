# CSV files of a million points: reading through the loader's reader and
# writing the records through the export's buffered output (no peer).
km_benchmark(km_bench_csv_exchange
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/csv_exchange_bench.cpp
  DEPENDS km_exchange)
