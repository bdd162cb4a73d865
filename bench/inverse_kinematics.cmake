km_benchmark(km_bench_inverse_kinematics
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/inverse_kinematics_bench.cpp
  DEPENDS km_operations)
