# SPDX-License-Identifier: MIT
# Read by cpack before it packages: the time of every file and of the package itself.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  # Only the sources' own repository: an unpacked tarball may lie inside another one.
  execute_process(COMMAND git -C "${CPACK_PURUNIMO_SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE purunimo_top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND git -C "${CPACK_PURUNIMO_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE purunimo_commit_time RESULT_VARIABLE purunimo_git
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(REAL_PATH "${CPACK_PURUNIMO_SOURCE_DIR}" purunimo_source)
  if(purunimo_top STREQUAL purunimo_source AND purunimo_git EQUAL 0 AND
     purunimo_commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${purunimo_commit_time}")
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_PURUNIMO_RELEASE_EPOCH}")
  endif()
endif()
