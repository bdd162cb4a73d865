# Reading and writing each image format at 4096 x 4096 (MB/s of pixels), and
# against stb_image / stb_image_write (Debian's libstb-dev, compiled into the
# benchmark when found) for the formats stb handles. OpenImageIO is compared
# when it is installed. Idle and with every core busy.
km_benchmark(km_bench_image_files
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/image_files_bench.cpp
  DEPENDS km_materials)
find_path(KM_STB_IMAGE_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb)
if(KM_STB_IMAGE_INCLUDE_DIR AND EXISTS ${KM_STB_IMAGE_INCLUDE_DIR}/stb_image_write.h)
  target_include_directories(km_bench_image_files SYSTEM PRIVATE ${KM_STB_IMAGE_INCLUDE_DIR})
  target_compile_definitions(km_bench_image_files PRIVATE KM_BENCH_WITH_STB=1)
endif()
km_bench_link_openimageio(km_bench_image_files)
