km_benchmark(km_bench_posing
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/posing_bench.cpp
  DEPENDS km_figures)
# The plain linear-blend skinning loop on Eigen is built only when Eigen is
# installed (scripts/install-bench-peers.sh).
if(TARGET Eigen3::Eigen)
  target_link_libraries(km_bench_posing PRIVATE Eigen3::Eigen)
  target_compile_definitions(km_bench_posing PRIVATE KM_BENCH_WITH_EIGEN=1)
endif()
