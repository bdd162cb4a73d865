# The toon outline pass per megapixel; the comparison with OpenCV's Canny is
# built only when OpenCV's image processing module is found.
km_benchmark(km_bench_toon_outline
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/toon_outline_bench.cpp
  DEPENDS km_render)
find_package(OpenCV QUIET COMPONENTS core imgproc)
if(OpenCV_FOUND)
  target_include_directories(km_bench_toon_outline SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(km_bench_toon_outline PRIVATE ${OpenCV_LIBS})
  target_compile_definitions(km_bench_toon_outline PRIVATE KM_BENCH_WITH_OPENCV=1)
endif()
