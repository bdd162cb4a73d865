# Shared build settings of every KalvenModeller target.

add_library(km_build_settings INTERFACE)
target_compile_options(km_build_settings INTERFACE -Wall -Wextra)
target_include_directories(km_build_settings INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(km_build_settings INTERFACE TBB::tbb Threads::Threads)
include(${CMAKE_CURRENT_LIST_DIR}/KmCompilerWorkarounds.cmake)

if(KM_SANITIZE)
  # UndefinedBehaviorSanitizer without its null, alignment, pointer-wrap and
  # dynamic-type checks: together they put tests and branches on nearly
  # every memory access and member call and double the compile time of every
  # file, while AddressSanitizer already reports a null or stray access as a
  # fault and the target reads unaligned data correctly. The remaining checks
  # (integer overflow, shifts, bounds, conversions, enums, division, ...)
  # stay fatal.
  set(km_sanitize_flags -fsanitize=address,undefined
                        -fno-sanitize=alignment,null,pointer-overflow,vptr
                        -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # The libraries run at -O1 so the suite stays quick under the sanitizers;
  # the tests' own code is mostly assertions and fixtures, which compile four
  # times faster unoptimised. Line tables (-g1) are all the sanitizers'
  # reports need; a full-debug build is a plain Debug build. They are stored
  # compressed (-gz), which takes a third off the build's size on disk.
  target_compile_options(km_build_settings INTERFACE ${km_sanitize_flags} -g1 -gz
                         $<IF:$<BOOL:$<TARGET_PROPERTY:KM_TEST_CODE>>,-O0,-O1>)
  target_link_options(km_build_settings INTERFACE ${km_sanitize_flags} -gz)
endif()

# Set on the tests folder: every target below it is test code.
define_property(TARGET PROPERTY KM_TEST_CODE INHERITED)
define_property(DIRECTORY PROPERTY KM_TEST_CODE INHERITED)

# The standard headers nearly every source file includes, precompiled once per
# library: parsing them is a large share of an average file's compile time.
set(km_library_pch_headers <algorithm> <array> <cmath> <cstdint> <functional> <map>
    <memory> <mutex> <optional> <span> <string> <vector>)
# Qt libraries add the Qt headers their dialogs and widgets use.
set(km_qt_library_pch_headers <QDialog> <QGridLayout> <QHBoxLayout> <QLabel> <QPainter>
    <QPushButton> <QString> <QVBoxLayout> <QWidget>)

# Precompiled headers are large (70 to 210 MB each in a sanitizer build) and
# each costs as much to build as several source files, so targets compiled with
# the same flags share one: a donor target of each kind builds it from an empty
# file (cmake/pch/), and the others reuse it. GCC checks that a reusing file's
# flags and macros fit the header (-Winvalid-pch warns where they do not), so a
# donor links exactly what gives its kind's flags.
set(km_pch_donor_source ${CMAKE_CURRENT_LIST_DIR}/pch/KmPchDonor.cpp)
add_library(km_pch_library STATIC ${km_pch_donor_source})
target_link_libraries(km_pch_library PRIVATE km_build_settings)
target_precompile_headers(km_pch_library PRIVATE ${km_library_pch_headers})

# km_library(<target> [RECURSE] [DEPENDS <targets>...])
# One static library per source folder; every *.cpp of the folder belongs to it
# (with RECURSE, also those of its sub-folders: a large folder grouped by family).
# PCH_DONOR names the target whose precompiled header the library reuses
# (km_qt_library's; OWN: one of its own); by default the plain libraries'.
function(km_library target)
  cmake_parse_arguments(ARG "RECURSE" "PCH_DONOR" "DEPENDS" ${ARGN})
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  else()
    set(glob GLOB)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(${glob} headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    # A folder with headers only (or none yet) is an interface library.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE km_build_settings ${ARG_DEPENDS})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_link_libraries(${target} PUBLIC km_build_settings ${ARG_DEPENDS})
  if(NOT ARG_PCH_DONOR)
    set(ARG_PCH_DONOR km_pch_library)
  endif()
  if(ARG_PCH_DONOR STREQUAL "OWN")
    target_precompile_headers(${target} PRIVATE ${km_library_pch_headers})
  else()
    target_precompile_headers(${target} REUSE_FROM ${ARG_PCH_DONOR})
  endif()
  # Sources compile in batches of eight: a batch parses the shared headers and
  # emits their inline and template code once. Names in a file's anonymous
  # namespace must therefore be unique within the library.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# Settings every test program shares. Most of a test file's compile time is
# parsing GoogleTest and the standard headers, so each program precompiles them
# once (GUI programs also the Qt headers their files use). Test programs link
# as position-dependent executables: a sanitizer build's test program is large,
# and the dynamic loader's relocation of a position-independent one costs a
# noticeable part of every short test's run.
set(km_test_pch_headers <gtest/gtest.h> <algorithm> <array> <cmath> <cstdint>
    <functional> <limits> <memory> <random> <string> <vector>)
# <QTest> stays out: its headers test QT_TESTCASE_SOURCEDIR, which Qt defines
# as each test program's own folder, so no two programs could share them.
set(km_gui_test_pch_headers <QApplication> <QString> <QTimer> <QWidget>)
function(km_test_program_settings target)
  cmake_parse_arguments(ARG "GUI" "" "" ${ARGN})
  if(ARG_GUI)
    km_test_pch_donor(km_pch_gui_test GUI)
    target_precompile_headers(${target} REUSE_FROM km_pch_gui_test)
  else()
    km_test_pch_donor(km_pch_test)
    target_precompile_headers(${target} REUSE_FROM km_pch_test)
  endif()
  # Test files compile in batches of sixteen: most of an unoptimised test file's code is
  # the inline and template code of the headers, which a batch emits once.
  # Helpers in a test file's anonymous namespace therefore need names unique
  # within the program.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

# The precompiled-header donor of the test programs (GUI: of the GUI ones),
# made by the first program that needs it. The donor of the plain programs is
# a test program without tests, so that its flags are theirs. That of the GUI
# programs is a library: Qt's test library defines the program's own folders
# as macros, which GCC compares with those the header was built with, and
# Qt's position-independent code overrides the programs' -fPIE anyway.
function(km_test_pch_donor donor)
  cmake_parse_arguments(ARG "GUI" "" "" ${ARGN})
  if(TARGET ${donor})
    return()
  endif()
  set(headers ${km_test_pch_headers})
  if(ARG_GUI)
    add_library(${donor} STATIC ${km_pch_donor_source})
    target_link_libraries(${donor} PRIVATE GTest::gtest GTest::gmock Qt6::Widgets
                                           km_build_settings)
    list(APPEND headers ${km_gui_test_pch_headers})
  else()
    add_executable(${donor} ${km_pch_donor_source})
    target_link_libraries(${donor} PRIVATE km_test_main)
    target_link_options(${donor} PRIVATE -no-pie)
  endif()
  set_target_properties(${donor} PROPERTIES KM_TEST_CODE ON)
  target_precompile_headers(${donor} PRIVATE ${headers})
endfunction()

# km_discover_suites(<target> PREFIX <p> [FILTER <f>] [ENVIRONMENT <e>] LABELS <l>...)
# One CTest test per GoogleTest suite of the program, found when CTest starts
# (cmake/KmSuiteDiscovery.cmake). A suite's tests share one process: starting
# a sanitizer-built program, and a GUI program's connection to the display,
# costs more than most tests themselves.
set(km_suite_discovery_script ${CMAKE_CURRENT_LIST_DIR}/KmSuiteDiscovery.cmake)
function(km_discover_suites target)
  cmake_parse_arguments(ARG "" "PREFIX;FILTER;ENVIRONMENT" "LABELS" ${ARGN})
  get_property(count DIRECTORY PROPERTY km_suite_discovery_count)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(DIRECTORY PROPERTY km_suite_discovery_count ${count})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_${count}")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(KM_EXE [==[$<TARGET_FILE:${target}>]==])
set(KM_CACHE [==[${base}_tests.cmake]==])
set(KM_PREFIX [==[${ARG_PREFIX}]==])
set(KM_FILTER [==[${ARG_FILTER}]==])
set(KM_WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(KM_LABELS [==[${ARG_LABELS}]==])
set(KM_ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])
include([==[${km_suite_discovery_script}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# km_test_folder(<folder> DEPENDS <targets>...)
# One test program per tests/<folder>; each GoogleTest suite becomes one CTest
# test, except the "...ChildProcess" suites, which a test starts by itself.
function(km_test_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # No test file yet: nothing to build (the glob is re-checked at build time).
    return()
  endif()
  set(target km_${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE km_test_main ${ARG_DEPENDS})
  km_test_program_settings(${target})
  km_discover_suites(${target} PREFIX "${folder}." FILTER "-${km_child_suites}"
    LABELS ${folder} ${ARG_LABELS})
endfunction()

# km_benchmark(<name> SOURCES <files>... DEPENDS <targets>...)
function(km_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark km_build_settings ${ARG_DEPENDS})
endfunction()

# km_qt_library(<target> [HIDDEN] [DEPENDS <targets>...])
# A user-interface library: km_library plus AUTOMOC/AUTORCC; links Qt Widgets.
# HIDDEN: compiled with hidden visibility, for a library that plug-ins compile
# in; its declarations differ from the shared precompiled header's, so it
# builds its own.
function(km_qt_library target)
  cmake_parse_arguments(ARG "HIDDEN" "" "DEPENDS" ${ARGN})
  if(ARG_HIDDEN)
    set(donor OWN)
  else()
    set(donor km_pch_qt_library)
    if(NOT TARGET ${donor})
      add_library(${donor} STATIC ${km_pch_donor_source})
      target_link_libraries(${donor} PRIVATE km_build_settings Qt6::Widgets)
      target_precompile_headers(${donor} PRIVATE ${km_library_pch_headers}
                                ${km_qt_library_pch_headers})
    endif()
  endif()
  km_library(${target} PCH_DONOR ${donor} DEPENDS Qt6::Widgets ${ARG_DEPENDS})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  target_sources(${target} PRIVATE ${resources})
  if(ARG_HIDDEN)
    target_precompile_headers(${target} PRIVATE ${km_qt_library_pch_headers})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
                          CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  # Batched like every library (km_library): most of a widget file's compile
  # time is parsing Qt's headers and instantiating their templates.
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  km_autogen_on_new_files(${target})
endfunction()

# The Ninja rule of AUTOMOC only watches the files it scanned last time, so a
# file added later (which makes the globs re-run CMake) would never be moc'ed:
# every configure run drops the rule's stamp and AUTOMOC scans again.
function(km_autogen_on_new_files target)
  file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
endfunction()

# km_gui_test_folder(<name> DEPENDS <targets>...)
# Like km_test_folder for Qt code: the program km_<name>_tests is built from
# every *.cpp of the current folder and starts with a QApplication.
#
# The GUI tests share one X server and run in parallel. A test that depends on
# what else is on the display (it reads screen pixels, grabs the pointer or the
# keyboard, needs the focus or an active window, relies on the stacking order
# or the global pointer position, or uses the clipboard) belongs to a suite
# whose name ends in "ExclusiveDisplayTest": CTest marks those tests with
# $KM_EXCLUSIVE_DISPLAY_TEST, and the test main then starts an Xvfb server of
# the test's own (tests/support/exclusive_display.h), so they run in parallel
# with the others and with each other. Suites whose name ends in
# "ChildProcess" are no CTest tests: a test of the same program starts them in
# a process of its own.
set(km_exclusive_suites "*ExclusiveDisplayTest.*:*ExclusiveDisplayTest/*")
set(km_child_suites "*ChildProcess.*:*ChildProcess/*")
function(km_gui_test_folder name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target km_${name}_tests)
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  km_autogen_on_new_files(${target})
  target_link_libraries(${target} PRIVATE km_gui_test_main Qt6::Test ${ARG_DEPENDS})
  km_test_program_settings(${target} GUI)
  # The labels go last: the module flattens PROPERTIES into one list of pairs.
  km_discover_suites(${target} PREFIX "${name}."
    FILTER "-${km_exclusive_suites}:${km_child_suites}"
    LABELS ${name} gui ${ARG_LABELS})
  km_discover_suites(${target} PREFIX "${name}."
    FILTER "${km_exclusive_suites}-${km_child_suites}"
    ENVIRONMENT KM_EXCLUSIVE_DISPLAY_TEST=1
    LABELS ${name} gui ${ARG_LABELS})
endfunction()
