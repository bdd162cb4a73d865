# The material list: filling its preview list, deleting materials in use,
# giving a material to a large selection, and the material file.
km_benchmark(km_bench_material_list
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/material_list_bench.cpp
  DEPENDS km_materials km_render km_document)
