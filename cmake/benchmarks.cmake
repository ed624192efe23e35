# Benchmarks are run by hand and print figures; they are not part of the test suite. The
# first-paint reporter lives beside them, so a launch-measuring build needs that folder too.
if(NOT SIERRA_BENCHMARKS AND NOT SIERRA_REPORT_FIRST_PAINT)
    return()
endif()

# The benchmarks make their Macs as the tests do, also in a build without the tests.
if(SIERRA_BENCHMARKS AND NOT TARGET sierra_test_support)
    add_subdirectory(tests/support)
endif()
add_subdirectory(tests/benchmarks)
