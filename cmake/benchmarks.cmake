# Benchmarks are run by hand and print figures; they are not part of the test suite. The
# first-paint reporter lives beside them, so a launch-measuring build needs that folder too.
if(NOT SIERRA_BENCHMARKS AND NOT SIERRA_REPORT_FIRST_PAINT)
    return()
endif()
if(SIERRA_CORE_ONLY)
    message(FATAL_ERROR "The benchmarks measure the application and its window, which SIERRA_CORE_ONLY leaves out")
endif()

# The benchmarks make their Macs as the tests do, also in a build without the tests.
if(SIERRA_BENCHMARKS AND NOT TARGET sierra_test_support)
    add_subdirectory(tests/support)
endif()
add_subdirectory(tests/benchmarks)
