km_benchmark(km_bench_inverse_kinematics
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/inverse_kinematics_bench.cpp
  DEPENDS km_operations)
# The comparison with orocos KDL's Levenberg-Marquardt position solver is
# built only when KDL is installed (scripts/install-bench-peers.sh).
find_path(KM_KDL_INCLUDE_DIR kdl/chainiksolverpos_lma.hpp)
find_library(KM_KDL_LIBRARY NAMES orocos-kdl)
if(KM_KDL_INCLUDE_DIR AND KM_KDL_LIBRARY AND TARGET Eigen3::Eigen)
  target_include_directories(km_bench_inverse_kinematics SYSTEM PRIVATE ${KM_KDL_INCLUDE_DIR})
  target_link_libraries(km_bench_inverse_kinematics PRIVATE ${KM_KDL_LIBRARY} Eigen3::Eigen)
  target_compile_definitions(km_bench_inverse_kinematics PRIVATE KM_BENCH_WITH_KDL=1)
endif()
