# The signed gradient noise and the cell noise (ns per call, 1 and all
# threads), against stb_perlin_noise3 when stb_perlin.h is found.
km_benchmark(km_bench_signed_noise
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/signed_noise_bench.cpp
  DEPENDS km_geometry)
find_path(KM_STB_PERLIN_INCLUDE_DIR stb_perlin.h PATH_SUFFIXES stb)
if(KM_STB_PERLIN_INCLUDE_DIR)
  target_include_directories(km_bench_signed_noise SYSTEM PRIVATE ${KM_STB_PERLIN_INCLUDE_DIR})
  target_compile_definitions(km_bench_signed_noise PRIVATE KM_BENCH_WITH_STB=1)
endif()
