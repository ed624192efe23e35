# The changelog's latest entry must be the release being built: the package's own version and
# the release date that the metainfo and the manual page give. A version raised without a new
# entry would ship the history of the release before.
foreach(variable CHANGELOG VERSION RELEASE_DATE PARSECHANGELOG)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

function(latest_entry field output)
    execute_process(
        COMMAND ${PARSECHANGELOG} -l ${CHANGELOG} -S ${field}
        OUTPUT_VARIABLE value
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(${output} "${value}" PARENT_SCOPE)
endfunction()

latest_entry(Version entry_version)
if(NOT entry_version STREQUAL VERSION)
    message(FATAL_ERROR "The changelog's latest entry is ${entry_version}, the release is ${VERSION}")
endif()

latest_entry(Timestamp entry_timestamp)
execute_process(
    COMMAND date -u -d @${entry_timestamp} +%F
    OUTPUT_VARIABLE entry_date
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
if(NOT entry_date STREQUAL RELEASE_DATE)
    message(FATAL_ERROR "The changelog's latest entry is dated ${entry_date}, the release ${RELEASE_DATE}")
endif()
