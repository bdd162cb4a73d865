km_benchmark(km_bench_transforms
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/transforms_bench.cpp
  DEPENDS km_geometry)
# The comparison with Eigen's dense matrices is built only when Eigen is
# installed (scripts/install-bench-peers.sh).
if(TARGET Eigen3::Eigen)
  target_link_libraries(km_bench_transforms PRIVATE Eigen3::Eigen)
  target_compile_definitions(km_bench_transforms PRIVATE KM_BENCH_WITH_EIGEN=1)
endif()
