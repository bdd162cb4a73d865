km_benchmark(km_bench_nurbs_evaluation
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/nurbs_evaluation_bench.cpp
  DEPENDS km_nurbs)
# The comparison with OpenCASCADE's Geom_BSplineCurve and Geom_BSplineSurface
# is built only when its packages are installed
# (scripts/install-bench-peers.sh). Debian's targets
# name libtbb.so by path; without libtbb-dev that file is missing and the
# comparison is left out rather than failing the build.
find_package(OpenCASCADE QUIET)
set(km_occt_usable FALSE)
if(OpenCASCADE_FOUND AND TARGET TKG3d AND TARGET TKernel)
  set(km_occt_usable TRUE)
  get_target_property(km_occt_links TKernel INTERFACE_LINK_LIBRARIES)
  foreach(km_occt_link IN LISTS km_occt_links)
    if(IS_ABSOLUTE "${km_occt_link}" AND NOT EXISTS "${km_occt_link}")
      set(km_occt_usable FALSE)
    endif()
  endforeach()
endif()
if(km_occt_usable)
  target_link_libraries(km_bench_nurbs_evaluation PRIVATE TKernel TKMath TKG3d)
  target_include_directories(km_bench_nurbs_evaluation SYSTEM PRIVATE ${OpenCASCADE_INCLUDE_DIR})
  target_compile_definitions(km_bench_nurbs_evaluation PRIVATE KM_BENCH_WITH_OCCT=1)
endif()
