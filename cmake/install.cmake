# Where the application goes when it is installed: the standard places of a Linux desktop, or an
# application bundle on macOS. The names below are the application's identity everywhere it is
# installed; the version is the project's.
include(GNUInstallDirs)

# The core alone has no application to install.
if(SIERRA_CORE_ONLY)
    return()
endif()

set(SIERRA_APPLICATION_ID "io.github.sierrareadiness.SierraReadiness")
set(SIERRA_DISPLAY_NAME "macOS Sierra Readiness")
# The name in the macOS menu bar, which Apple keeps to fifteen characters.
set(SIERRA_BUNDLE_NAME "Sierra Ready")
set(SIERRA_RELEASE_DATE "2026-12-22")
get_target_property(SIERRA_EXECUTABLE_NAME sierra-readiness OUTPUT_NAME)
if(NOT SIERRA_EXECUTABLE_NAME)
    set(SIERRA_EXECUTABLE_NAME sierra-readiness)
endif()
set(SIERRA_ICON "${PROJECT_SOURCE_DIR}/app/sierra-readiness.svg")
set(SIERRA_BUNDLE_ICON_FILE "sierra-readiness.icns")

# The bundle claims the oldest macOS that its code is compiled for.
set(SIERRA_MINIMUM_SYSTEM_VERSION "${CMAKE_OSX_DEPLOYMENT_TARGET}")

# Configured on every platform, not only on macOS, so that the tests check the very file that
# a bundle would carry.
set(SIERRA_INFO_PLIST ${PROJECT_BINARY_DIR}/packaging/Info.plist)
configure_file(${PROJECT_SOURCE_DIR}/packaging/macos/Info.plist.in ${SIERRA_INFO_PLIST} @ONLY)

set(SIERRA_DESKTOP_ENTRY ${PROJECT_SOURCE_DIR}/packaging/linux/sierra-readiness.desktop)
set(SIERRA_METAINFO ${PROJECT_BINARY_DIR}/packaging/${SIERRA_APPLICATION_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/metainfo.xml.in ${SIERRA_METAINFO} @ONLY)

# On a Mac the application is a bundle, which installs itself (cmake/macos-bundle.cmake).
if(APPLE)
    return()
endif()

# Only system libraries are linked, so the installed binary needs no search path of its own.
set_target_properties(sierra-readiness PROPERTIES INSTALL_RPATH "")
install(TARGETS sierra-readiness RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SIERRA_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SIERRA_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${SIERRA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
