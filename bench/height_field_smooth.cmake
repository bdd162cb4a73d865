# One smoothing pass of the height-map command over a 4096 x 4096 grid (no
# peer: no Debian library smooths height grids with this kernel).
km_benchmark(km_bench_height_field_smooth
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/height_field_smooth.cpp
  DEPENDS km_commands)
