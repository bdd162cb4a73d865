# Runs when CTest reads the test list (see km_discover_suites in
# KmProject.cmake): asks a test program for its GoogleTest suites and adds one
# CTest test per suite. The list is cached next to the program and read again
# only when the program is newer than the cache.
#
# Expects: KM_EXE, KM_CACHE, KM_PREFIX, KM_FILTER, KM_WORKDIR, KM_LABELS,
# KM_ENVIRONMENT (may be empty).

if(NOT EXISTS "${KM_EXE}")
  add_test("${KM_PREFIX}NOT_BUILT" "${KM_PREFIX}NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${KM_CACHE}" OR NOT "${KM_CACHE}" IS_NEWER_THAN "${KM_EXE}"
   OR NOT "${KM_CACHE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  set(filter_argument "")
  if(NOT KM_FILTER STREQUAL "")
    set(filter_argument "--gtest_filter=${KM_FILTER}")
  endif()
  execute_process(COMMAND "${KM_EXE}" --gtest_list_tests ${filter_argument}
                  WORKING_DIRECTORY "${KM_WORKDIR}"
                  TIMEOUT 60
                  OUTPUT_VARIABLE listing
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${KM_EXE} failed (${status}):\n${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(script "")
  set(suite "")
  set(suite_has_tests FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      set(suite_has_tests FALSE)
    elseif(line MATCHES "^  [^ ]" AND NOT suite STREQUAL "" AND NOT suite_has_tests)
      set(suite_has_tests TRUE)
      set(name "${KM_PREFIX}${suite}")
      string(APPEND script
        "add_test([==[${name}]==] [==[${KM_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${KM_WORKDIR}]==]"
        " LABELS [==[${KM_LABELS}]==]")
      if(NOT KM_ENVIRONMENT STREQUAL "")
        string(APPEND script " ENVIRONMENT [==[${KM_ENVIRONMENT}]==]")
      endif()
      string(APPEND script ")\n")
    endif()
  endforeach()
  file(WRITE "${KM_CACHE}" "${script}")
endif()
include("${KM_CACHE}")
