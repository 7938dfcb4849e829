# SPDX-License-Identifier: MIT
# The cases a Python test harness lists (run.py --list, in the calling folder), read at
# configure time and read again whenever one of the folder's Python files changes. A harness
# that cannot list them gives one failing test, PREFIX.cases_listed under LABEL, and no
# cases: a broken case module shows in the test run instead of stopping the build.
function(purunimo_harness_cases out_var prefix label)
  find_program(PURUNIMO_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(runner ${CMAKE_CURRENT_SOURCE_DIR}/run.py)
  file(GLOB harness_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.py)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${harness_sources})
  execute_process(COMMAND ${PURUNIMO_PYTHON3} ${runner} --list
                  OUTPUT_VARIABLE cases OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_VARIABLE list_error RESULT_VARIABLE list_result)
  if(NOT list_result EQUAL 0)
    message(WARNING "${label}: listing the cases failed:\n${list_error}")
    add_test(NAME ${prefix}.cases_listed COMMAND ${PURUNIMO_PYTHON3} ${runner} --list)
    set_tests_properties(${prefix}.cases_listed PROPERTIES LABELS ${label})
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\n" ";" cases "${cases}")
  set(${out_var} ${cases} PARENT_SCOPE)
endfunction()
