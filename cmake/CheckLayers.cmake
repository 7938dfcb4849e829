# Fails when an include in src/ runs from one folder to a folder of the same or a higher
# layer, or when files include each other in a circle: the tree drawn from its includes
# then has no arrow back up and no circle. A new folder gets its layer here.
#   0 common                  small portable units
#   1 settings surface        the settings record and file, the surface engine
#   2 render hack             the drawing layer and the saver session, the options table
#   3 platform/win32          the Windows toolkit and the system-calls seam
#   4 controls x11 wayland headless   the button; the Linux hack, the Wayland program and
#                             the headless renderer
#   5 dialog saver            the settings dialog, the Windows saver window
#   6 startup web             the Windows program's start; the browser page's host
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...) in script mode
set(layer_common 0)
set(layer_settings 1)
set(layer_surface 1)
set(layer_render 2)
set(layer_hack 2)
set(layer_platform/win32 3)
set(layer_controls 4)
set(layer_x11 4)
set(layer_wayland 4)
set(layer_headless 4)
set(layer_dialog 5)
set(layer_saver 5)
set(layer_startup 6)
set(layer_web 6)

function(folder_of path out)
  if(path MATCHES "^platform/([^/]+)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.cpp ${SRC}/*.h)
set(bad "")
foreach(f ${sources})
  string(MAKE_C_IDENTIFIER "${f}" id)
  set(includes_${id} "")
  folder_of(${f} from)
  if(NOT DEFINED layer_${from})
    list(APPEND bad "${f}: folder ${from} has no layer in CheckLayers.cmake")
    continue()
  endif()
  file(STRINGS ${SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    if(NOT EXISTS ${SRC}/${target})
      continue()  # beside the file, or generated
    endif()
    list(APPEND includes_${id} ${target})
    folder_of(${target} to)
    if(to STREQUAL from OR NOT DEFINED layer_${to})
      continue()
    endif()
    if(NOT layer_${to} LESS layer_${from})
      list(APPEND bad "${f} (${from}, layer ${layer_${from}}) includes ${target} (${to}, layer ${layer_${to}})")
    endif()
  endforeach()
endforeach()

# Circles: take away the files whose includes are all taken already; whatever stays
# includes itself through others.
set(left ${sources})
set(progress TRUE)
while(left AND progress)
  set(progress FALSE)
  set(still "")
  foreach(f ${left})
    string(MAKE_C_IDENTIFIER "${f}" id)
    set(ready TRUE)
    foreach(target ${includes_${id}})
      if(target IN_LIST left)
        set(ready FALSE)
        break()
      endif()
    endforeach()
    if(ready)
      set(progress TRUE)
    else()
      list(APPEND still ${f})
    endif()
  endforeach()
  set(left ${still})
endwhile()
foreach(f ${left})
  list(APPEND bad "${f} is in a circle of includes or includes one")
endforeach()

if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "includes that run back up:\n${bad}")
endif()
