# SPDX-License-Identifier: MIT
# The installer's cases (tests/e2e/cases_install.py). Only the 64-bit tree runs them: the
# installer carries both screen savers and takes the 32-bit one from the win32 build tree
# beside this one, so they need both builds (tools/test-all makes both first).
if(NOT bitness STREQUAL win64 OR NOT install_cases)
  return()
endif()

set(PURUNIMO_WIN32_BUILD ${CMAKE_BINARY_DIR}/../win32 CACHE PATH
    "The 32-bit Windows build tree whose screen saver the installer carries")
set(scr32 ${PURUNIMO_WIN32_BUILD}/src/purunimo.scr)
set(installer ${CMAKE_CURRENT_BINARY_DIR}/installer/purunimo-${PROJECT_VERSION}-setup.exe)
# Made when the tests run, from whatever both trees hold then (a missing 32-bit saver
# fails this test with its path).
add_test(NAME e2e.win64.installer
         COMMAND ${PROJECT_SOURCE_DIR}/packaging/windows/make-installer ${PROJECT_VERSION}
                 ${scr32} $<TARGET_FILE:purunimo> ${installer})
set_tests_properties(e2e.win64.installer PROPERTIES
                     LABELS e2e TIMEOUT 120 FIXTURES_SETUP e2e_installer)

# A 32-bit prefix shows the installer's 32-bit choice; the probe there is a 32-bit build.
set(base_prefix32 ${CMAKE_CURRENT_BINARY_DIR}/wineprefix32)
add_test(NAME e2e.win64.prefix32
         COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/wine-prefix ${base_prefix32} win32)
set_tests_properties(e2e.win64.prefix32 PROPERTIES
                     LABELS e2e TIMEOUT 300 FIXTURES_SETUP e2e_prefix32)
set(probe32 ${CMAKE_CURRENT_BINARY_DIR}/e2e_probe_32.exe)
add_custom_command(OUTPUT ${probe32}
                   COMMAND ${PURUNIMO_E2E_OTHER_CXX} -std=c++20 -O2 -Wall -Wextra -Werror
                           -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX -static
                           ${CMAKE_CURRENT_SOURCE_DIR}/probe.cpp -o ${probe32}
                           -luser32 -lgdi32 -lshell32
                   DEPENDS probe.cpp VERBATIM)
add_custom_target(e2e_probe_32 ALL DEPENDS ${probe32})
# The installer is a 32-bit program: the hook that measures its texts in it is one too.
set(text_fit32 ${CMAKE_CURRENT_BINARY_DIR}/e2e_text_fit_32.dll)
add_custom_command(OUTPUT ${text_fit32}
                   COMMAND ${PURUNIMO_E2E_OTHER_CXX} -std=c++20 -O2 -Wall -Wextra -Werror
                           -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX -static -shared
                           -Wl,--kill-at ${CMAKE_CURRENT_SOURCE_DIR}/text_fit.cpp -o ${text_fit32}
                           -luser32 -lgdi32
                   DEPENDS text_fit.cpp VERBATIM)
add_custom_target(e2e_text_fit_32 ALL DEPENDS ${text_fit32})

foreach(case ${install_cases})
  add_test(NAME e2e.win64.${case}
           COMMAND ${PURUNIMO_PYTHON3} ${runner} --case ${case}
                   --scr $<TARGET_FILE:purunimo>
                   --host $<TARGET_FILE:e2e_host>
                   --probe $<TARGET_FILE:e2e_probe>
                   --base-prefix ${base_prefix}
                   --installer ${installer} --version ${PROJECT_VERSION}
                   --base-prefix32 ${base_prefix32} --probe32 ${probe32}
                   --text-fit32 ${text_fit32}
                   --work ${CMAKE_CURRENT_BINARY_DIR}/runs)
  set_tests_properties(e2e.win64.${case} PROPERTIES
                       LABELS e2e TIMEOUT 180
                       FIXTURES_REQUIRED "e2e_prefix_win64;e2e_installer;e2e_prefix32")
endforeach()
