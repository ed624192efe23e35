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

if(SIERRA_LIBCXX_ROOT)
    # Its headers named instead of the compiler's own, for which -stdlib would choose.
    target_compile_options(sierra_options INTERFACE
        -nostdinc++ -isystem ${SIERRA_LIBCXX_ROOT}/include/c++/v1)
    # Found at run time too, before the system's libc++ of another version.
    target_link_options(sierra_options INTERFACE
        -L${SIERRA_LIBCXX_ROOT}/lib -Wl,-rpath,${SIERRA_LIBCXX_ROOT}/lib)
else()
    target_compile_options(sierra_options INTERFACE -stdlib=libc++)
endif()
target_link_options(sierra_options INTERFACE -stdlib=libc++)
