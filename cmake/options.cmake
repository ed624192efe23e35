# Every choice a build of the checker can make, in one place; CMakePresets.json names the
# combinations the project uses.
option(SIERRA_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(SIERRA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SIERRA_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(SIERRA_BENCHMARKS "Build the benchmark programs under tests/benchmarks" OFF)
# A build for measuring launches only, never the shipped binary: the application prints one
# line at the first paint of its window and quits. Nothing is read at run time to turn it on.
option(SIERRA_REPORT_FIRST_PAINT "Build the application to report its first paint and quit" OFF)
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
