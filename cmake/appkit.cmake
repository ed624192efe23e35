# AppKit and Foundation as one INTERFACE target, sierra::appkit: Apple's frameworks on a Mac,
# GNUstep's libraries elsewhere. The toolkit's sources are Objective-C++ with manual reference
# counting, because Debian's Objective-C runtime has no automatic reference counting.

# One compiler for both languages, so that their code links and warns alike.
if(NOT CMAKE_OBJCXX_COMPILER AND NOT DEFINED ENV{OBJCXX})
    set(CMAKE_OBJCXX_COMPILER ${CMAKE_CXX_COMPILER})
endif()
enable_language(OBJCXX)

add_library(sierra_appkit INTERFACE)
add_library(sierra::appkit ALIAS sierra_appkit)

# CMake applies no -std flag to Objective-C++, with either compiler.
target_compile_options(sierra_appkit INTERFACE $<$<COMPILE_LANGUAGE:OBJCXX>:-std=gnu++20>)

if(APPLE)
    target_compile_options(sierra_appkit INTERFACE $<$<COMPILE_LANGUAGE:OBJCXX>:-fno-objc-arc>)
    target_link_libraries(sierra_appkit INTERFACE "-framework AppKit" "-framework Foundation")
    return()
endif()

find_program(SIERRA_GNUSTEP_CONFIG gnustep-config)
if(NOT SIERRA_GNUSTEP_CONFIG)
    message(FATAL_ERROR "SIERRA_TOOLKIT=AppKit needs GNUstep on this system: "
        "apt-get install libgnustep-gui-dev libgnustep-base-dev gnustep-back0.29 gnustep-make gobjc++")
endif()

function(sierra_gnustep_config output)
    execute_process(COMMAND ${SIERRA_GNUSTEP_CONFIG} ${ARGN}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(value UNIX_COMMAND "${value}")
    set(${output} ${value} PARENT_SCOPE)
endfunction()

# gnustep-config speaks for GNUstep's own makefiles: of its flags only the definitions, the
# runtime's code-generation flags and the existing header folders matter here. Its optimisation,
# debugging, warning and dependency flags are the build's own business.
sierra_gnustep_config(objc_flags --objc-flags)
foreach(flag IN LISTS objc_flags)
    if(flag MATCHES "^-DGS(WARN|DIAGNOSE)$")
        # GNUstep's own diagnostics for debugging GNUstep, not the application.
        continue()
    elseif(flag MATCHES "^-D")
        string(SUBSTRING "${flag}" 2 -1 definition)
        target_compile_definitions(sierra_appkit INTERFACE ${definition})
    elseif(flag MATCHES "^-I(.+)$")
        if(IS_DIRECTORY "${CMAKE_MATCH_1}" AND NOT CMAKE_MATCH_1 STREQUAL ".")
            # As system headers, so that warnings in GNUstep's headers do not fail our build.
            target_include_directories(sierra_appkit SYSTEM INTERFACE "${CMAKE_MATCH_1}")
        endif()
    elseif(flag MATCHES "^-f(no-strict-aliasing|exceptions|objc-exceptions|constant-string-class=.*)$"
           OR flag STREQUAL "-pthread")
        target_compile_options(sierra_appkit INTERFACE $<$<COMPILE_LANGUAGE:OBJCXX>:${flag}>)
    endif()
endforeach()

# The libraries come as -l flags on the interface, so that they follow every static library
# that uses them on the link line.
sierra_gnustep_config(gui_libs --gui-libs)
foreach(flag IN LISTS gui_libs)
    if(flag MATCHES "^-L(.+)$")
        if(IS_DIRECTORY "${CMAKE_MATCH_1}")
            target_link_directories(sierra_appkit INTERFACE "${CMAKE_MATCH_1}")
        endif()
    elseif(flag MATCHES "^-l")
        target_link_libraries(sierra_appkit INTERFACE ${flag})
    elseif(flag STREQUAL "-pthread" OR flag STREQUAL "-rdynamic")
        target_link_options(sierra_appkit INTERFACE ${flag})
    endif()
endforeach()

# Debian's Objective-C runtime is gcc's: clang must be told so, and must find the runtime's
# headers in gcc's folder, after its own, so that clang's builtin headers keep precedence.
if(CMAKE_OBJCXX_COMPILER_ID MATCHES "Clang")
    sierra_gnustep_config(gnustep_cc --variable=CC)
    execute_process(COMMAND ${gnustep_cc} -print-file-name=include
        OUTPUT_VARIABLE gcc_headers OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS "${gcc_headers}/objc/objc.h")
        message(FATAL_ERROR "No Objective-C runtime headers (objc/objc.h) under ${gcc_headers}: "
            "apt-get install gobjc++")
    endif()
    target_compile_options(sierra_appkit INTERFACE
        $<$<COMPILE_LANGUAGE:OBJCXX>:-fobjc-runtime=gcc>
        $<$<COMPILE_LANGUAGE:OBJCXX>:-idirafter${gcc_headers}>)
endif()
