# Benchmarks are run by hand and print figures; they are not part of the test suite.
option(SIERRA_BENCHMARKS "Build the benchmark programs under tests/benchmarks" OFF)

# A build for measuring launches only, never the shipped binary: the application prints one
# line at the first paint of its window and quits. Nothing is read at run time to turn it on.
option(SIERRA_REPORT_FIRST_PAINT "Build the application to report its first paint and quit" OFF)

# They measure the application and its window, which the core alone does not have.
if(SIERRA_CORE_ONLY)
    return()
endif()

if(SIERRA_REPORT_FIRST_PAINT)
    target_sources(sierra-readiness PRIVATE ${PROJECT_SOURCE_DIR}/app/firstpaint.cpp)
    target_include_directories(sierra-readiness PRIVATE ${PROJECT_SOURCE_DIR}/tests/benchmarks)
endif()

if(SIERRA_BENCHMARKS)
    # The benchmarks make their Macs as the tests do, also in a build without the tests.
    if(NOT TARGET sierra_test_support)
        add_subdirectory(tests/support)
    endif()
    add_subdirectory(tests/benchmarks)
endif()
