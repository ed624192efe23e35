# libFuzzer targets for everything that parses a file. Every target of ours is instrumented
# for coverage, so the fuzzers see into the services that they drive; only the fuzzers
# themselves link libFuzzer's main (tests/fuzz).
if(NOT SIERRA_FUZZ)
    return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SIERRA_FUZZ needs clang: libFuzzer is part of clang's runtime")
endif()

target_compile_options(sierra_options INTERFACE -fsanitize=fuzzer-no-link)
