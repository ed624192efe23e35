# A Debian package of what cmake/install.cmake installs, made with `cpack` in the build tree.
if(APPLE OR SIERRA_CORE_ONLY)
    return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sierra-readiness)
set(CPACK_PACKAGE_VENDOR "The Sierra Readiness developers")
# The developers maintain the package as a team and keep no mailbox. The address lies in the
# .invalid domain, which is reserved never to exist, so that no mail sent to it can reach a
# stranger who registered the name; a distributor puts its own maintainer here.
set(SIERRA_PACKAGE_MAINTAINER "The Sierra Readiness developers <maintainers@sierra-readiness.invalid>")
set(CPACK_PACKAGE_CONTACT "${SIERRA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Broken into lines by hand: the Debian generator keeps the lines it is given.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A small desktop application that reads the versions of the McAfee agent, of"
    "McAfee VirusScan and of the running system from a Mac's disk, shows the two"
    "versions and says in one line whether the Mac is ready for the upgrade to"
    "macOS Sierra. It only reads: it writes no file, keeps no settings and uses no"
    "network.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The copyright file is LICENSE in Debian's machine-readable form, where the MIT licence is
# called Expat; it is made from LICENSE so that the two can never disagree.
function(sierra_configure_copyright output)
    set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file})
    file(READ ${license_file} license)
    string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" notice "${license}")
    set(SIERRA_COPYRIGHT_HOLDERS ${CMAKE_MATCH_1})
    string(FIND "${license}" "Permission is hereby granted" permission_start)
    if(NOT notice OR permission_start EQUAL -1)
        message(FATAL_ERROR "${license_file} is not the MIT licence with its copyright notice")
    endif()
    string(SUBSTRING "${license}" ${permission_start} -1 permission)
    string(STRIP "${permission}" permission)
    # Each line of a field's text is indented by one space, and an empty line is a lone dot.
    string(REPLACE "\n\n" "\n.\n" permission "${permission}")
    string(REPLACE "\n" "\n " permission "${permission}")
    set(SIERRA_LICENSE_TEXT " ${permission}")
    configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${output} @ONLY)
endfunction()

set(SIERRA_COPYRIGHT ${PROJECT_BINARY_DIR}/packaging/copyright)
sierra_configure_copyright(${SIERRA_COPYRIGHT})
set(SIERRA_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${SIERRA_CHANGELOG} @ONLY)
sierra_add_compressed(sierra_changelog ${SIERRA_CHANGELOG}
    ${PROJECT_BINARY_DIR}/packaging/doc/changelog.gz)
install(FILES ${SIERRA_COPYRIGHT} ${PROJECT_BINARY_DIR}/packaging/doc/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
