# Installs the build into a fresh staging folder and lets appstreamcli check that the installed
# component, its desktop entry and its icon find one another where a desktop looks for them.
foreach(variable BUILD_DIR STAGING_DIR APPSTREAMCLI)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${STAGING_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGING_DIR}/usr
    OUTPUT_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${APPSTREAMCLI} validate-tree --no-net ${STAGING_DIR}
    COMMAND_ERROR_IS_FATAL ANY)
