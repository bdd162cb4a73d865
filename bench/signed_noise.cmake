# The plug-in services' signed noise, cell noise and colour spline (ns per
# call, 1 and all threads), against stb_perlin_noise3 when stb_perlin.h is
# found and against libnoise's single-octave gradient and lattice value noise
# when libnoise is installed.
km_benchmark(km_bench_signed_noise
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/signed_noise_bench.cpp
  DEPENDS km_geometry km_materials)
km_link_host_services(km_bench_signed_noise)
find_path(KM_STB_PERLIN_INCLUDE_DIR stb_perlin.h PATH_SUFFIXES stb)
if(KM_STB_PERLIN_INCLUDE_DIR)
  target_include_directories(km_bench_signed_noise SYSTEM PRIVATE ${KM_STB_PERLIN_INCLUDE_DIR})
  target_compile_definitions(km_bench_signed_noise PRIVATE KM_BENCH_WITH_STB=1)
endif()
find_path(KM_LIBNOISE_INCLUDE_DIR libnoise/noise.h)
find_library(KM_LIBNOISE_LIBRARY NAMES noise)
km_bench_link_files(km_bench_signed_noise LIBNOISE ${KM_LIBNOISE_INCLUDE_DIR} ${KM_LIBNOISE_LIBRARY})
