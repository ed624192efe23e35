# Everything the build takes from the system, found in one place.
# The window toolkit, which the core alone does without.
if(SIERRA_CORE_ONLY)
elseif(SIERRA_TOOLKIT STREQUAL "Qt")
    # Qt's code generators are turned on by each Qt target itself, so that none runs on the rest.
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus Test)
    # The window's translations are compiled by lrelease, which Debian ships in qt6-l10n-tools
    # without the CMake package that qt_add_lrelease comes in (that one brings Qt Designer and
    # Assistant along), so the build runs it itself.
    find_program(SIERRA_LRELEASE NAMES lrelease lrelease-qt6
        HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
else()
    include(appkit)
endif()

# The checker reads property lists itself; only the test of the Mac bundle's Info.plist asks
# libplist for the values that are not texts, so a build without tests needs no libplist.
if(PROJECT_IS_TOP_LEVEL AND (NOT DEFINED BUILD_TESTING OR BUILD_TESTING))
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(libplist REQUIRED IMPORTED_TARGET libplist-2.0)
endif()
