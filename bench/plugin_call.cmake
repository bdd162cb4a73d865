# Per-sample calls through a plug-in file (the tests' fixture plug-in, built
# here as a module of its own).
add_library(km_bench_fixture_plugin MODULE
            ${PROJECT_SOURCE_DIR}/tests/materials/plugins/fixture_plugin.cpp)
set_target_properties(km_bench_fixture_plugin PROPERTIES PREFIX "" OUTPUT_NAME bench SUFFIX .kfm)
target_link_libraries(km_bench_fixture_plugin PRIVATE km_build_settings km_interfaces)
km_benchmark(km_bench_plugin_call
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/plugin_call_bench.cpp
  DEPENDS km_materials)
km_link_host_services(km_bench_plugin_call)
add_dependencies(km_bench_plugin_call km_bench_fixture_plugin)
target_compile_definitions(km_bench_plugin_call PRIVATE
  "KM_BENCH_PLUGIN=\"$<TARGET_FILE:km_bench_fixture_plugin>\"")
