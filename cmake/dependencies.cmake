# Everything the build takes from the system, found in one place.
# The window toolkit, which the core alone does without.
if(SIERRA_CORE_ONLY)
elseif(SIERRA_TOOLKIT STREQUAL "Qt")
    # Qt's code generators are turned on by each Qt target itself, so that none runs on the rest.
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus Test)
else()
    include(appkit)
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(libplist REQUIRED IMPORTED_TARGET libplist-2.0)
