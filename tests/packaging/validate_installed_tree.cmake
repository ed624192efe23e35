# Installs the build into a fresh staging folder and checks it as a desktop and a manual reader
# would find it: appstreamcli checks that the installed component, its desktop entry and its icon
# find one another, the manual page renders without a single warning, and the documents that
# every Debian package carries are there.
foreach(variable BUILD_DIR STAGING_DIR APPSTREAMCLI MAN)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

set(prefix ${STAGING_DIR}/usr)
set(manual_page ${prefix}/share/man/man1/sierra-readiness.1.gz)
set(documents ${prefix}/share/doc/sierra-readiness/copyright
    ${prefix}/share/doc/sierra-readiness/changelog.gz)

file(REMOVE_RECURSE ${STAGING_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    OUTPUT_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${APPSTREAMCLI} validate-tree --no-net ${STAGING_DIR}
    COMMAND_ERROR_IS_FATAL ANY)

foreach(file ${manual_page} ${documents})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "The installation lacks ${file}")
    endif()
endforeach()

# The way lintian renders manual pages: any message from groff is a fault in the page.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80
        ${MAN} --warnings -E UTF-8 -l -Tutf8 -Z ${manual_page}
    OUTPUT_QUIET
    ERROR_VARIABLE manual_warnings
    COMMAND_ERROR_IS_FATAL ANY)
if(manual_warnings)
    message(FATAL_ERROR "${manual_page} renders with warnings:\n${manual_warnings}")
endif()
