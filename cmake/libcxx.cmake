# clang's libc++, the C++ library of Apple's toolchain, so that the core is built and tested
# against the library it meets on a Mac. Qt here is built for libstdc++, so only the core is.
if(NOT SIERRA_LIBCXX)
    return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SIERRA_LIBCXX needs clang: g++ cannot build with libc++")
endif()
if(NOT SIERRA_CORE_ONLY)
    message(FATAL_ERROR "SIERRA_LIBCXX needs SIERRA_CORE_ONLY: Qt is built for libstdc++")
endif()

target_compile_options(sierra_options INTERFACE -stdlib=libc++)
target_link_options(sierra_options INTERFACE -stdlib=libc++)
