# Everything the build takes from the system, found in one place.
# Qt's code generators are turned on by each Qt target itself, so that none runs on the rest.
if(NOT SIERRA_CORE_ONLY)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus Test)
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(libplist REQUIRED IMPORTED_TARGET libplist-2.0)
