# The Linux hack's settings description and its Debian package: `cmake --install` puts the
# program where the daemon's hacks live and the XML where its settings app reads them;
# `cpack -G DEB` in the build tree packages both, with the library dependencies worked out
# by dpkg-shlibdeps (dpkg-dev).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/purunimo.xml DESTINATION share/xscreensaver/config)

set(CPACK_PACKAGE_NAME purunimo)
set(CPACK_PACKAGE_VENDOR "Purunimo")
set(CPACK_PACKAGE_CONTACT "Purunimo developers <purunimo@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "metaball screen saver for the X screen saver daemon")
set(CPACK_PACKAGE_DESCRIPTION "Three soft lumps drift, merge and turn, rebuilt every frame with \
marching cubes and drawn with OpenGL: the same frames as the Purunimo screen saver for \
Windows, as a hack for XScreenSaver (add it to the programs in ~/.xscreensaver).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xscreensaver, xscreensaver-gl")
include(CPack)
