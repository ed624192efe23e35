# One INTERFACE target carries the project's warning flags, so that every target of ours opts in
# by linking it and nothing leaks to the targets of others.
add_library(sierra_warnings INTERFACE)
add_library(sierra::warnings ALIAS sierra_warnings)

target_compile_options(sierra_warnings INTERFACE
    -Wall
    -Wextra
    -Wpedantic
    -Wshadow
    -Wconversion
    -Wsign-conversion
    -Wnon-virtual-dtor
    -Wold-style-cast
    -Wcast-align
    -Wunused
    -Woverloaded-virtual
    -Wdouble-promotion
    -Wformat=2
    -Wimplicit-fallthrough
    $<$<CXX_COMPILER_ID:GNU>:-Wmisleading-indentation -Wduplicated-cond -Wduplicated-branches -Wlogical-op -Wuseless-cast>
    # g++ 12 at -O2 and above reports null dereferences and overlapping copies inside
    # libstdc++'s own stream and string code that cannot happen; clang's analysis of the same
    # code is sound, so it keeps the first of these checks.
    $<$<CXX_COMPILER_ID:Clang>:-Wnull-dereference>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    $<$<BOOL:${SIERRA_WARNINGS_AS_ERRORS}>:-Werror>)
