# Whole scenes through the render procedure and the second pass on a checker;
# the rows against POV-Ray (run as a subprocess) are built only when `povray`
# is found (scripts/install-bench-peers.sh installs it).
km_benchmark(km_bench_render_scene
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_scene_bench.cpp
  DEPENDS km_render km_document)
find_program(KM_POVRAY_PROGRAM povray)
if(KM_POVRAY_PROGRAM)
  target_compile_definitions(km_bench_render_scene PRIVATE KM_BENCH_WITH_POVRAY=1
                             KM_BENCH_POVRAY_PROGRAM="${KM_POVRAY_PROGRAM}")
endif()
