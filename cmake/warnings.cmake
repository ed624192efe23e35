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
    -Wnull-dereference
    -Wdouble-promotion
    -Wformat=2
    -Wimplicit-fallthrough
    $<$<CXX_COMPILER_ID:GNU>:-Wmisleading-indentation -Wduplicated-cond -Wduplicated-branches -Wlogical-op -Wuseless-cast>
    $<$<BOOL:${SIERRA_WARNINGS_AS_ERRORS}>:-Werror>)
