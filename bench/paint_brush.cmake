# Brush lines and spray bursts on a 4096 x 4096 texture, against libmypaint's
# dabs when found (scripts/install-bench-peers.sh).
km_benchmark(km_bench_paint_brush
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/paint_brush_bench.cpp
  DEPENDS km_materials)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(KM_MYPAINT QUIET IMPORTED_TARGET libmypaint)
endif()
if(KM_MYPAINT_FOUND)
  target_link_libraries(km_bench_paint_brush PRIVATE PkgConfig::KM_MYPAINT)
  target_compile_definitions(km_bench_paint_brush PRIVATE KM_BENCH_WITH_MYPAINT=1)
endif()
