# Everything beside the executable that an install brings: the data files,
# the desktop entry and the icon; and the Debian package built from them.

set(KIVO_INSTALLED_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${KIVO_DATA_DIR_REL}")
configure_file(${CMAKE_SOURCE_DIR}/data/vendor.ini.in ${CMAKE_BINARY_DIR}/vendor.ini @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/vendor.ini DESTINATION ${KIVO_DATA_DIR_REL})
install(FILES ${CMAKE_SOURCE_DIR}/data/kivo-autoclicker.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/kivo-autoclicker.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# cpack installs into a staging folder first; building everything for that
# (every test, every benchmark) is not needed: the package holds the program.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivo-autoclicker)
set(CPACK_PACKAGE_VENDOR "Kivo Software Example Ltd")
set(CPACK_PACKAGE_CONTACT "Kivo Software Example Ltd <packages@kivo-autoclicker.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mouse auto clicker with a mouse macro recorder")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Clicks the mouse at an interval you set, at the cursor or at fixed coordinates, "
  "started and stopped from its window or from system-wide hotkeys, and records and "
  "replays mouse macros. Runs on X11 desktops, on Wayland compositors with the wlroots "
  "virtual pointer, and elsewhere on Wayland through XWayland; kivo-autoclicker-eis "
  "adds GNOME and KDE through their remote desktop portal.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KIVO_WEBSITE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The dependencies come from dpkg-shlibdeps (package dpkg-dev), and the Qt
# plugins the program loads at run time: the X11 platform ships in
# libqt6gui6, which it links; the SVG image and icon plug-ins, which read
# every picture, in libqt6svg6, which it does not link (the pictures are
# read through QImageReader and QIcon alone), so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Two packages: the program, which installs wherever Qt does (Debian 12 has
# no libei), and the libei backend's module, which brings libei with it.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME kivo-autoclicker)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "libqt6svg6")
# The web link and the update download open through xdg-open.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "xdg-utils")
if(TARGET kivo_eis_module)
  list(APPEND CPACK_COMPONENTS_ALL eis)
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS kivo-autoclicker-eis)
  set(CPACK_DEBIAN_EIS_PACKAGE_NAME kivo-autoclicker-eis)
  set(CPACK_DEBIAN_EIS_PACKAGE_SECTION utils)
  # The module shares C++ types with the program: the very same version.
  set(CPACK_DEBIAN_EIS_PACKAGE_DEPENDS "kivo-autoclicker (= ${PROJECT_VERSION})")
  # Below the summary every package shares.
  string(CONCAT CPACK_DEBIAN_EIS_DESCRIPTION
    "The GNOME and KDE backend of Kivo Auto Clicker: it sends the clicks through the "
    "desktop's remote desktop portal and libei, on Wayland desktops without the wlroots "
    "virtual pointer (GNOME 46 and later, KDE Plasma 6.1 and later). The desktop asks "
    "once whether to allow input.")
endif()
include(CPack)

# The packages as a build target, so tests can depend on it; cpack runs only
# when the program, the module or a packaged file has changed.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE KIVO_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(KIVO_DEB_FILE
    ${CPACK_PACKAGE_DIRECTORY}/kivo-autoclicker_${PROJECT_VERSION}_${KIVO_DEB_ARCH}.deb)
set(KIVO_DEB_FILES ${KIVO_DEB_FILE})
set(KIVO_DEB_TARGETS kivo-autoclicker)
if(TARGET kivo_eis_module)
  set(KIVO_EIS_DEB_FILE
      ${CPACK_PACKAGE_DIRECTORY}/kivo-autoclicker-eis_${PROJECT_VERSION}_${KIVO_DEB_ARCH}.deb)
  list(APPEND KIVO_DEB_FILES ${KIVO_EIS_DEB_FILE})
  list(APPEND KIVO_DEB_TARGETS kivo_eis_module)
endif()
add_custom_command(
  OUTPUT ${KIVO_DEB_FILES}
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -G DEB
  DEPENDS ${KIVO_DEB_TARGETS}
          ${CMAKE_BINARY_DIR}/CPackConfig.cmake
          ${CMAKE_SOURCE_DIR}/data/transl.dt
          ${CMAKE_BINARY_DIR}/vendor.ini
          ${CMAKE_SOURCE_DIR}/data/kivo-autoclicker.desktop
          ${CMAKE_SOURCE_DIR}/data/icons/kivo-autoclicker.svg
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Building the Debian packages"
  VERBATIM)
add_custom_target(kivo_deb DEPENDS ${KIVO_DEB_FILES})
