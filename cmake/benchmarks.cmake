# Benchmarks are run by hand and print figures; they are not part of the test suite.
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
