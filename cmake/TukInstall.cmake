# The desktop install: `cmake --install <build>` (and the .deb CPack makes from the same rules)
# puts the game where Linux desktop games go. The installed `tuk` finds its assets in
# <prefix>/share/tuk beside its bin/ folder.
include(GNUInstallDirs)

set(TUK_APP_ID "org.tukgame.tuk")
set(TUK_WEBSITE_URL "https://tukgame.org" CACHE STRING "Home page named in the AppStream metainfo")
set(TUK_SCREENSHOT_URL "${TUK_WEBSITE_URL}/screenshots/normal.png" CACHE STRING
    "Where the metainfo's screenshot is published (the file installs as share/tuk/screenshots/normal.png)")
set(tuk_packaging ${PROJECT_SOURCE_DIR}/packaging/linux)

if(TARGET tuk)
  install(TARGETS tuk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET tuk-sim)
  install(TARGETS tuk-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The assets, without the plain sources of the protected files: those install enciphered, as the
# build protected them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tuk
        PATTERN plain EXCLUDE)
if(TARGET tuk_protected_assets)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/assets-protected/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tuk)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/docs/screenshots/normal.png DESTINATION ${CMAKE_INSTALL_DATADIR}/tuk/screenshots)

install(FILES ${tuk_packaging}/${TUK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tuk_packaging}/${TUK_APP_ID}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${tuk_packaging}/${TUK_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${tuk_packaging}/${TUK_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${TUK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TUK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# `cpack -G DEB` in the build folder makes the Debian package.
set(CPACK_PACKAGE_NAME tuk)
set(CPACK_PACKAGE_VENDOR "The TUK developers")
set(CPACK_PACKAGE_CONTACT "The TUK developers <tuk@tukgame.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-thumb rock, paper, scissors arcade game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL_mixer is opened when sound starts, not linked, so the library scan cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0")
include(CPack)
