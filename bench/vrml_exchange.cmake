# VRML exchange: import of a 10^6-triangle IndexedFaceSet (VRML 1.0 and
# VRML97), export of a 10^6-triangle mesh and polygon triangulation. The
# comparisons with Coin3D and the GLU tessellator are built only when they
# are found.
km_benchmark(km_bench_vrml_exchange
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vrml_exchange_bench.cpp
  DEPENDS km_exchange)
find_package(Coin QUIET CONFIG)
if(Coin_FOUND)
  target_link_libraries(km_bench_vrml_exchange PRIVATE Coin::Coin)
  target_compile_definitions(km_bench_vrml_exchange PRIVATE KM_BENCH_WITH_COIN=1)
endif()
find_package(OpenGL QUIET)
if(TARGET OpenGL::GLU)
  target_link_libraries(km_bench_vrml_exchange PRIVATE OpenGL::GLU)
  target_compile_definitions(km_bench_vrml_exchange PRIVATE KM_BENCH_WITH_GLU=1)
endif()
