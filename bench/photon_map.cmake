km_benchmark(km_bench_photon_map
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/photon_map_bench.cpp
  DEPENDS km_render km_render_fixtures)
find_path(KM_NANOFLANN_INCLUDE_DIR nanoflann.hpp)
if(KM_NANOFLANN_INCLUDE_DIR)
  target_include_directories(km_bench_photon_map SYSTEM PRIVATE ${KM_NANOFLANN_INCLUDE_DIR})
  target_compile_definitions(km_bench_photon_map PRIVATE KM_BENCH_WITH_NANOFLANN=1)
endif()
