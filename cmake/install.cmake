# The game as an installed desktop game: `cmake --install` puts the program in bin/, its data in
# share/bikerace/, and the desktop entry, icons, AppStream metainfo and manual page where the desktop
# looks for them; `cpack -G DEB` (tools/package) makes the Debian package of the same files.

set(BIKERACE_VERSION 1.0.0)
set(BIKERACE_RELEASE_DATE 2026-12-25)
# The maker's names, as the game's store links and privacy page already use them.
set(BIKERACE_APP_ID com.quillfen.bikerace)
set(BIKERACE_HOMEPAGE "https://quillfen.example.com/bikerace/" CACHE STRING "The game's web page (metainfo, package)")
set(BIKERACE_SCREENS_URL "${BIKERACE_HOMEPAGE}screens/" CACHE STRING "Where docs/screens/ is served, for the metainfo")
set(BIKERACE_MAINTAINER "Quillfen <bikerace@quillfen.example.com>" CACHE STRING "The Debian package's maintainer")

# The window names itself by the desktop entry's id, so that the desktop shows the game's icon.
if(TARGET eng_sdl)
  target_compile_definitions(eng_sdl PRIVATE BIKERACE_APP_ID="${BIKERACE_APP_ID}")
endif()

# --version and the log's first line name the version and the build.
target_compile_definitions(bikerace PRIVATE BIKERACE_VERSION="${BIKERACE_VERSION}"
                                            BIKERACE_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
if(EMSCRIPTEN)
  return()  # the browser's game is a web page: nothing to install
endif()

include(GNUInstallDirs)
set(_data_dir ${CMAKE_INSTALL_DATADIR}/bikerace)
# The installed game finds its data from where it is itself, wherever the prefix put both.
file(RELATIVE_PATH _data_from_bin /${CMAKE_INSTALL_BINDIR} /${_data_dir})
target_compile_definitions(eng_services PRIVATE BIKERACE_DATA_FROM_BIN="${_data_from_bin}")
# A program inside this build folder uses the source tree's data; a copy of it elsewhere does not.
target_compile_definitions(eng_services PRIVATE BIKERACE_BUILD_FOLDER="${CMAKE_BINARY_DIR}"
                                                BIKERACE_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")

# The icon, painted by the game's own picture code at the sizes of the desktop's icon theme.
set(BIKERACE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(_icon_dir ${CMAKE_BINARY_DIR}/icons)
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/icon ${CMAKE_BINARY_DIR}/tools/icon)
set(_icons "")
foreach(size ${BIKERACE_ICON_SIZES})
  list(APPEND _icons ${_icon_dir}/${size}.png)
endforeach()
add_custom_command(OUTPUT ${_icons} COMMAND bikerace-icon ${_icon_dir} ${BIKERACE_ICON_SIZES}
                   DEPENDS bikerace-icon COMMENT "Painting the desktop icon")
add_custom_target(bikerace-icons ALL DEPENDS ${_icons})

# The desktop entry, metainfo and manual page carry the version and the names above.
set(_dist ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/dist/bikerace.desktop.in ${_dist}/${BIKERACE_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/bikerace.metainfo.xml.in ${_dist}/${BIKERACE_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/bikerace.6.in ${_dist}/bikerace.6 @ONLY)

install(TARGETS bikerace RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${_data_dir})
install(FILES ${_dist}/${BIKERACE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_dist}/${BIKERACE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_dist}/bikerace.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${BIKERACE_ICON_SIZES})
  install(FILES ${_icon_dir}/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BIKERACE_APP_ID}.png)
endforeach()

# The Debian package: CPack's DEB generator packs exactly what the rules above install, from the
# same build, and dpkg-shlibdeps names the libraries the program is linked with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bikerace)
set(CPACK_PACKAGE_VERSION ${BIKERACE_VERSION})
set(CPACK_PACKAGE_VENDOR Quillfen)
set(CPACK_PACKAGE_CONTACT ${BIKERACE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D bicycle racing game against eight rivals")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
 Ride a bicycle along a multi-lane road against up to eight rivals, through
 traffic, hurdles, pickups and coins. Finish anywhere but last to clear the
 level; ten levels open one after the other, and the coins you collect buy
 two faster bicycles in the bike shop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BIKERACE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time, so no linker sees them: the window's text font, and the GL library that SDL
# loads itself to make the window's context (without it the game would only ever run headless).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

if(BIKERACE_TESTS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
endif()
