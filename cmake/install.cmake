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
# The AppKit window's menus and About say the name the menu bar shows.
if(TARGET sierra_window_appkit)
    target_compile_definitions(sierra_window_appkit PRIVATE SIERRA_APPLICATION_NAME="${SIERRA_BUNDLE_NAME}")
endif()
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

# AppStream takes nothing but web addresses for screenshots, and the project publishes its files
# nowhere; so the metainfo lists the window's screenshots, one per verdict, only when whoever
# publishes the repository names the address its files are served from. The images are the very
# files of docs/screenshots/ that the screenshot script refreshes and the README shows.

function(sierra_metainfo_screenshots output base_url)
    set(names up-to-date ready not-ready unsupported)
    set(captions
        "A Mac that is up to date with macOS Sierra"
        "A Mac that is ready for the upgrade to macOS Sierra"
        "A Mac that is not ready for the upgrade to macOS Sierra"
        "A Mac whose system cannot be upgraded to macOS Sierra")
    set(xml "  <screenshots>\n")
    set(type " type=\"default\"")
    foreach(name caption IN ZIP_LISTS names captions)
        string(APPEND xml
            "    <screenshot${type}>\n"
            "      <caption>${caption}</caption>\n"
            "      <image>${base_url}/docs/screenshots/${name}.png</image>\n"
            "    </screenshot>\n")
        set(type "")
    endforeach()
    string(APPEND xml "  </screenshots>\n")
    set(${output} "${xml}" PARENT_SCOPE)
endfunction()

function(sierra_configure_metainfo output screenshot_base_url)
    set(SIERRA_METAINFO_SCREENSHOTS "")
    if(screenshot_base_url)
        sierra_metainfo_screenshots(SIERRA_METAINFO_SCREENSHOTS "${screenshot_base_url}")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/metainfo.xml.in ${output} @ONLY)
endfunction()

set(SIERRA_METAINFO ${PROJECT_BINARY_DIR}/packaging/${SIERRA_APPLICATION_ID}.metainfo.xml)
sierra_configure_metainfo(${SIERRA_METAINFO} "${SIERRA_SCREENSHOT_BASE_URL}")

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

# Debian wants manual pages and changelogs compressed at the highest level, without the source's
# name and time stamp, so that two builds of one release give identical files.
find_program(SIERRA_GZIP gzip REQUIRED)
function(sierra_add_compressed target source compressed)
    string(REGEX REPLACE "\\.gz$" "" staged ${compressed})
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${staged}
        COMMAND ${SIERRA_GZIP} -9nf ${staged}
        DEPENDS ${source}
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${compressed})
endfunction()

set(SIERRA_MANUAL_PAGE ${PROJECT_BINARY_DIR}/packaging/sierra-readiness.1)
configure_file(${PROJECT_SOURCE_DIR}/docs/sierra-readiness.1.in ${SIERRA_MANUAL_PAGE} @ONLY)
sierra_add_compressed(sierra_manual_page ${SIERRA_MANUAL_PAGE}
    ${PROJECT_BINARY_DIR}/packaging/man1/sierra-readiness.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/man1/sierra-readiness.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
