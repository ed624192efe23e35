# Every choice a build of the checker can make, in one place; CMakePresets.json names the
# combinations the project uses.
option(SIERRA_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(SIERRA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SIERRA_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(SIERRA_BENCHMARKS "Build the benchmark programs under tests/benchmarks" OFF)
# A build for measuring launches only, never the shipped binary: the application prints one
# line at the first paint of its window and quits. Nothing is read at run time to turn it on.
option(SIERRA_REPORT_FIRST_PAINT "Build the application to report its first paint and quit" OFF)
# AppStream lists screenshots only by web address: where the repository's files are served from,
# e.g. the raw files of its main branch; empty lists no screenshot in the metainfo.
set(SIERRA_SCREENSHOT_BASE_URL "" CACHE STRING
    "Web address the repository's files are served from, for the metainfo's screenshots")
# The core is what runs on every toolkit: the delegate, the probes and the platform's services.
option(SIERRA_CORE_ONLY "Build only the toolkit-free core and its tests, without Qt" OFF)
option(SIERRA_LIBCXX "Build with clang's libc++, the C++ library of Apple's toolchain (needs SIERRA_CORE_ONLY: Qt here is built for libstdc++)" OFF)
# A libc++ unpacked apart from the system's, for a clang whose own libc++ Debian will not install
# beside it (clang 13's, for the nearest to Xcode 13's toolchain): the folder with include/c++/v1.
set(SIERRA_LIBCXX_ROOT "" CACHE PATH "The libc++ of a SIERRA_LIBCXX build, when not the compiler's own")
# A prebuilt GoogleTest is built for one C++ library, so a libc++ build compiles its own.
set(SIERRA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, built for the tests of a SIERRA_LIBCXX build")
# The window toolkit: AppKit on a Mac; on Linux Qt, or AppKit built against GNUstep.
if(APPLE)
    set(sierra_default_toolkit AppKit)
else()
    set(sierra_default_toolkit Qt)
endif()
set(SIERRA_TOOLKIT ${sierra_default_toolkit} CACHE STRING "The window toolkit: Qt or AppKit")
set_property(CACHE SIERRA_TOOLKIT PROPERTY STRINGS Qt AppKit)
if(NOT SIERRA_TOOLKIT MATCHES "^(Qt|AppKit)$")
    message(FATAL_ERROR "SIERRA_TOOLKIT is Qt or AppKit, not ${SIERRA_TOOLKIT}")
endif()

# One INTERFACE target carries what those choices ask of the compiler and the linker
# (sanitizers, hardening, libc++, fuzzing coverage), as sierra::warnings carries the warnings:
# every target of ours links both, and nothing leaks to the targets of others.
add_library(sierra_options INTERFACE)
add_library(sierra::options ALIAS sierra_options)
