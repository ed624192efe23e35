# Everything the build takes from the system, found in one place.
# The window toolkit, which the core alone does without.
if(SIERRA_CORE_ONLY)
elseif(SIERRA_TOOLKIT STREQUAL "Qt")
    # Qt's code generators are turned on by each Qt target itself, so that none runs on the rest.
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus Test)
else()
    include(appkit)
endif()

# The checker reads property lists itself; only the test of the Mac bundle's Info.plist asks
# libplist for the values that are not texts, so a build without tests needs no libplist.
if(PROJECT_IS_TOP_LEVEL AND (NOT DEFINED BUILD_TESTING OR BUILD_TESTING))
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(libplist REQUIRED IMPORTED_TARGET libplist-2.0)
endif()
