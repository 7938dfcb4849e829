# SPDX-License-Identifier: MIT
# The Linux hack's Debian package, to Debian's rules and the daemon's habits. `cmake --install`
# puts the hack where the daemon's hacks live, the renderer and the Wayland program in bin, the settings description
# where the daemon's settings app reads it, the manual pages, a desktop entry where desktops
# look for screen-saver hacks, AppStream's metadata, the copyright, the third-party notices
# and the changelog; `cpack -G DEB` in the build
# tree packages the same, with the library dependencies from dpkg-shlibdeps (dpkg-dev).
include(GNUInstallDirs)

# The settings description and the manual pages come from the option table, written at
# build time by a small program that links the same table.
add_executable(purunimo-describe ${CMAKE_CURRENT_LIST_DIR}/describe.cpp)
target_link_libraries(purunimo-describe PRIVATE purunimo_core)
if(PURUNIMO_DESCRIBE_ONLY)
  return()
endif()
# A cross build runs it through the emulator it is given; without one, the build machine
# builds its own from the same sources, in a tree of its own with the build machine's
# compilers (CC_FOR_BUILD and CXX_FOR_BUILD where set) and none of the target's flags.
set(describe purunimo-describe)
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  include(ExternalProject)
  set(build_machine ${CMAKE_BINARY_DIR}/build-machine)
  set(build_cc cc)
  set(build_cxx c++)
  if(DEFINED ENV{CC_FOR_BUILD})
    set(build_cc $ENV{CC_FOR_BUILD})
  endif()
  if(DEFINED ENV{CXX_FOR_BUILD})
    set(build_cxx $ENV{CXX_FOR_BUILD})
  endif()
  set(unset)
  foreach(variable CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS PKG_CONFIG_PATH PKG_CONFIG_LIBDIR
                   PKG_CONFIG_SYSROOT_DIR)
    list(APPEND unset --unset=${variable})
  endforeach()
  ExternalProject_Add(purunimo_build_machine_describe
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${build_machine}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env ${unset}
                      ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${build_machine}
                      -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
                      -DPURUNIMO_DESCRIBE_ONLY=ON -DCMAKE_C_COMPILER=${build_cc}
                      -DCMAKE_CXX_COMPILER=${build_cxx}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${build_machine} --target purunimo-describe
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${build_machine}/purunimo-describe
    INSTALL_COMMAND "")
  set(describe ${build_machine}/purunimo-describe)
endif()
set(described ${CMAKE_BINARY_DIR}/packaging)
set(described_files)
set(described_kinds xml=purunimo.xml hack-man=purunimo.6 render-man=purunimo-render.6)
if(TARGET purunimo-wayland)
  list(APPEND described_kinds wayland-man=purunimo-wayland.6)
endif()
foreach(kind_file ${described_kinds})
  string(REGEX REPLACE "=.*" "" kind ${kind_file})
  string(REGEX REPLACE ".*=" "" file ${kind_file})
  set(out ${described}/${file})
  if(file MATCHES "\\.6$")
    # gzip -9n: Debian's compression for manual pages, without a time stamp in the file.
    add_custom_command(OUTPUT ${out}.gz
                       COMMAND ${describe} ${kind} ${out}
                       COMMAND gzip -9nf ${out}
                       DEPENDS ${describe} VERBATIM)
    list(APPEND described_files ${out}.gz)
  else()
    add_custom_command(OUTPUT ${out} COMMAND ${describe} ${kind} ${out}
                       DEPENDS ${describe} VERBATIM)
    list(APPEND described_files ${out})
  endif()
endforeach()
# The changelog is Debian's, gzipped and named as Debian ships a package's own (the project
# keeps no other); cmake/Release.cmake checks its version.
add_custom_command(OUTPUT ${described}/changelog.Debian.gz
                   COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/debian/changelog > ${described}/changelog.Debian.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog VERBATIM)
list(APPEND described_files ${described}/changelog.Debian.gz)
# Debian compresses documentation above 4 kB: the notices, as dh_compress would.
add_custom_command(OUTPUT ${described}/THIRD-PARTY-NOTICES.txt.gz
                   COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt
                           > ${described}/THIRD-PARTY-NOTICES.txt.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt VERBATIM)
list(APPEND described_files ${described}/THIRD-PARTY-NOTICES.txt.gz)
# AppStream's description of the package, with the release's version and date.
configure_file(${CMAKE_CURRENT_LIST_DIR}/purunimo.metainfo.xml.in
               ${described}/io.github.purunimo.purunimo.metainfo.xml @ONLY)
add_custom_target(purunimo_described ALL DEPENDS ${described_files})
if(TARGET purunimo_build_machine_describe)
  add_dependencies(purunimo_described purunimo_build_machine_describe)
endif()

install(FILES ${described}/purunimo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${described}/purunimo.6.gz ${described}/purunimo-render.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET purunimo-wayland)
  install(FILES ${described}/purunimo-wayland.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  # GNOME offers no idle protocol for an idle manager: the program waits for the idle time
  # itself, started with the session from the autostart folder, /etc/xdg/autostart for a
  # /usr install (/etc beside /usr, as GNUInstallDirs has it, whatever the staging folder).
  install(CODE "
    set(wayland_path \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/purunimo-wayland\")
    set(etc \"\${CMAKE_INSTALL_PREFIX}/etc\")
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(etc /etc)
    endif()
    set(entry \"\$ENV{DESTDIR}\${etc}/xdg/autostart/purunimo-wayland-idle.desktop\")
    message(STATUS \"Installing: \${entry}\")
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/purunimo-wayland-idle.desktop.in\" \"\${entry}\" @ONLY)
  ")
  # A file in /etc is the administrator's to change: a conffile.
  file(WRITE ${described}/conffiles "/etc/xdg/autostart/purunimo-wayland-idle.desktop\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${described}/conffiles)
endif()
# The desktop entry names the hack under the prefix it is installed to, which is known only
# when installing (cpack installs to /usr whatever the tree was configured with).
install(CODE "
  set(hack_path \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver/purunimo\")
  set(entry \"${CMAKE_INSTALL_DATADIR}/applications/screensavers/purunimo.desktop\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${entry}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/purunimo.desktop.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${entry}\" @ONLY)
")
install(FILES ${described}/io.github.purunimo.purunimo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${described}/changelog.Debian.gz
              ${described}/THIRD-PARTY-NOTICES.txt.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/purunimo)
# What lintian is told about the package and why (the file says).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/purunimo.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME purunimo)
if(TARGET purunimo-render)
  install(TARGETS purunimo-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME purunimo)
set(CPACK_PACKAGE_VENDOR "Purunimo")
set(CPACK_PACKAGE_CONTACT "Purunimo developers <purunimo@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "metaball screen saver for the X screen saver daemon")
# The long description in lines within Debian's 80 columns (CPack keeps the line breaks).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Three soft lumps drift, merge and turn, rebuilt every frame with marching
cubes and drawn with OpenGL: the same frames as the Purunimo screen saver for
Windows. The hack shows up in the X screen saver daemon's settings app; it also
runs in a window of its own or over every monitor for other idle daemons;
purunimo-wayland shows them on every output of a Wayland compositor, started by
its idle manager (swayidle) or, on GNOME, waiting for the idle time itself, and
purunimo-render draws them into PNG files without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The daemon whose hack this is and whose settings app reads its description; the idle
# managers the manual pages show starting it. GL's drivers come with the libraries' own
# dependencies.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xscreensaver")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "swayidle, xautolock")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://purunimo.example.org/")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PURUNIMO_DEBIAN_REVISION})
# Every time in the package is the last commit's (SOURCE_DATE_EPOCH's, when set), as in the
# Windows release, so one commit packages to the same bytes; without git, the changelog's.
set(CPACK_PURUNIMO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PURUNIMO_RELEASE_EPOCH ${PURUNIMO_RELEASE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_time.cmake)
include(CPack)
