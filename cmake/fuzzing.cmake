# libFuzzer targets for everything that parses a file. The whole build is instrumented for
# coverage, so the fuzzers see into the platform services that they drive.
if(NOT SIERRA_FUZZ)
    return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SIERRA_FUZZ needs clang: libFuzzer is part of clang's runtime")
endif()

add_subdirectory(tests/fuzz)
