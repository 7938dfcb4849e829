# SPDX-License-Identifier: MIT
# The layer check against small planted trees ("from>to" includes, comma-separated): each
# case passes or fails it as the lines between core, drawing layer and front ends say. Run with -DCHECK=<CheckLayers.cmake>
# -DWORK=<a scratch folder>.
set(cases
    "fine|x11/a.cpp>session/b.h,x11/a.cpp>render/c.h,render/c.h>session/b.h,startup/d.cpp>dialog/e.h,wayland/f.cpp>posix/g.h,headless/h.cpp>posix/g.h,posix/g.h>session/b.h"
    "sideways_between_front_ends|x11/a.cpp>web/b.h"
    "core_includes_the_drawing_layer|session/a.cpp>render/b.h"
    "drawing_layer_includes_a_front_end|render/a.cpp>x11/b.h"
    "up_inside_a_front_end|dialog/a.cpp>startup/b.h"
    "windows_includes_the_posix_part|saver/a.cpp>posix/b.h"
    "the_page_includes_the_posix_part|web/a.cpp>posix/b.h"
    "core_includes_the_posix_part|session/a.cpp>posix/b.h"
    "posix_part_includes_the_drawing_layer|posix/a.cpp>render/b.h"
    "posix_part_includes_a_front_end|posix/a.cpp>x11/b.h"
    "up_inside_the_core|common/a.h>session/b.h"
    "circle|session/a.h>session/b.h,session/b.h>session/a.h"
    "folder_without_a_place|elsewhere/a.cpp>common/b.h")
set(failed "")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 includes)
  string(REPLACE "," ";" includes "${includes}")
  set(src ${WORK}/${name})
  file(REMOVE_RECURSE ${src})
  foreach(include ${includes})
    string(REPLACE ">" ";" pair "${include}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    file(APPEND ${src}/${from} "#include \"${to}\"\n")
    if(NOT EXISTS ${src}/${to})
      file(WRITE ${src}/${to} "")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${src} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(name STREQUAL "fine")
    set(want_pass TRUE)
  else()
    set(want_pass FALSE)
  endif()
  if(result EQUAL 0)
    set(passed TRUE)
  else()
    set(passed FALSE)
  endif()
  if(NOT passed STREQUAL want_pass)
    list(APPEND failed "${name} (check passed: ${passed})")
  endif()
endforeach()
if(failed)
  string(REPLACE ";" "\n  " failed "${failed}")
  message(FATAL_ERROR "the layer check judged wrongly:\n  ${failed}")
endif()
