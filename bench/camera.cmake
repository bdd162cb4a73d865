km_benchmark(km_bench_camera
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/camera_bench.cpp
  DEPENDS km_geometry)
