# Installs the extension-sdk component into a fresh prefix and builds the
# sample extension from the installed copy with the pkg-config file's flags,
# as an extension's author outside the source tree would. Everything goes
# into a temporary folder, removed again whatever the outcome.
# -D BUILD_DIR, C_COMPILER
set(temporary $ENV{TMPDIR})
if(NOT temporary)
  set(temporary /tmp)
endif()
execute_process(COMMAND mktemp -d ${temporary}/km-installed-sdk-XXXXXX
                OUTPUT_VARIABLE WORK_DIR OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT IS_DIRECTORY "${WORK_DIR}")
  message(FATAL_ERROR "no temporary folder in ${temporary} (${status})")
endif()
function(sdk_test_fail text)
  file(REMOVE_RECURSE ${WORK_DIR})
  message(FATAL_ERROR "${text}")
endfunction()
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component extension-sdk
                        --prefix ${prefix}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  sdk_test_fail("cmake --install failed: ${status}")
endif()
file(GLOB_RECURSE pc_files ${prefix}/*/kalvenmodeller-extension.pc)
file(GLOB_RECURSE samples ${prefix}/*/km_sample_cube.c)
file(GLOB_RECURSE headers ${prefix}/*/kalvenmodeller/km_api.h)
if(NOT pc_files OR NOT samples OR NOT headers)
  sdk_test_fail("missing from the install: pc '${pc_files}' sample '${samples}' header '${headers}'")
endif()
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
execute_process(COMMAND pkg-config --cflags kalvenmodeller-extension
                OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT cflags MATCHES "/kalvenmodeller")
  sdk_test_fail("pkg-config --cflags gave '${cflags}' (${status})")
endif()
separate_arguments(cflag_list UNIX_COMMAND "${cflags}")
list(GET samples 0 sample)
execute_process(COMMAND ${C_COMPILER} -std=c99 -Wall -Wextra -pedantic -Werror -fPIC -shared
                        ${cflag_list} ${sample} -o ${WORK_DIR}/km_sample_cube.so
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK_DIR}/km_sample_cube.so)
  sdk_test_fail("the sample did not build from the installed headers:\n${errors}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
