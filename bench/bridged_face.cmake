# One polygon face bridged to a large hole (a square round a circle of n
# corners, walked as one outline), as the OBJ and Collada readers take it.
km_benchmark(km_bench_bridged_face
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bridged_face_bench.cpp
  DEPENDS km_exchange)
