# The fractal mountain at 20 x 20, 256 x 256 and 1000 x 1000 divisions: the
# noise octaves (noise evaluations per second) against stb's 3D Perlin noise
# (stb_perlin.h of Debian's libstb-dev, compiled into the benchmark when
# found), and the whole generation with either output.
km_benchmark(km_bench_fractal_mountain
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fractal_mountain_bench.cpp
  DEPENDS km_commands)
find_path(KM_STB_INCLUDE_DIR stb_perlin.h PATH_SUFFIXES stb)
if(KM_STB_INCLUDE_DIR)
  target_include_directories(km_bench_fractal_mountain SYSTEM PRIVATE ${KM_STB_INCLUDE_DIR})
  target_compile_definitions(km_bench_fractal_mountain PRIVATE KM_BENCH_WITH_STB=1)
endif()
