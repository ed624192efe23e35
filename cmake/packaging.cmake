# A Debian package of what cmake/install.cmake installs, made with `cpack` in the build tree.
if(APPLE OR SIERRA_CORE_ONLY)
    return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sierra-readiness)
set(CPACK_PACKAGE_VENDOR "The Sierra Readiness developers")
set(CPACK_PACKAGE_CONTACT "The Sierra Readiness developers <maintainers@example.invalid>")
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

include(CPack)
