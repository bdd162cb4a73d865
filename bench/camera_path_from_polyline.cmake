km_benchmark(km_bench_camera_path_from_polyline
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/camera_path_from_polyline_bench.cpp
  DEPENDS km_interaction)
