# The application as a Mac application bundle, sierra-readiness.app: the executable in
# Contents/MacOS, the Info.plist that cmake/install.cmake configures, the icon file in
# Contents/Resources, for the deployment target and processors set before project().

# The core alone has no application to bundle.
if(SIERRA_CORE_ONLY)
    return()
endif()

if(NOT CMAKE_OSX_DEPLOYMENT_TARGET)
    message(FATAL_ERROR "CMAKE_OSX_DEPLOYMENT_TARGET is empty: the bundle's Info.plist must name "
        "the oldest macOS it runs on, e.g. -DCMAKE_OSX_DEPLOYMENT_TARGET=10.9")
endif()

# Qt's libraries load on nothing older than 10.14, so a Qt bundle that claimed an older system
# would start there only to fail in the loader.
if(NOT SIERRA_TOOLKIT STREQUAL "AppKit" AND CMAKE_OSX_DEPLOYMENT_TARGET VERSION_LESS 10.14)
    message(FATAL_ERROR "Qt 6 runs on macOS 10.14 and later, so a Qt window cannot be built for "
        "${CMAKE_OSX_DEPLOYMENT_TARGET}: build the AppKit window (-DSIERRA_TOOLKIT=AppKit) or "
        "raise the target (-DCMAKE_OSX_DEPLOYMENT_TARGET=10.14)")
endif()

# Xcode 14 dropped the deployment targets before 10.13. Its compiler still takes an older one,
# but what it makes for one has not been tried on such a Mac.
if(CMAKE_CXX_COMPILER_ID STREQUAL "AppleClang"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 14
   AND CMAKE_OSX_DEPLOYMENT_TARGET VERSION_LESS 10.13)
    message(WARNING "Apple's toolchain of Xcode 14 and later supports macOS 10.13 and later; "
        "this build for ${CMAKE_OSX_DEPLOYMENT_TARGET} is outside that range. Xcode 12 or 13 "
        "supports deployment targets from 10.9.")
endif()

function(sierra_make_macos_bundle target)
    set_target_properties(${target} PROPERTIES
        MACOSX_BUNDLE TRUE
        MACOSX_BUNDLE_INFO_PLIST ${SIERRA_INFO_PLIST})

    set(icon ${PROJECT_SOURCE_DIR}/packaging/macos/${SIERRA_BUNDLE_ICON_FILE})
    target_sources(${target} PRIVATE ${icon})
    # A source's properties belong to a folder, and the bundle is made in the target's.
    set_source_files_properties(${icon} TARGET_DIRECTORY ${target}
        PROPERTIES MACOSX_PACKAGE_LOCATION Resources)

    # The window's words by language, where NSLocalizedString finds them in the bundle.
    if(SIERRA_TOOLKIT STREQUAL "AppKit")
        foreach(language IN LISTS SIERRA_LOCALIZATIONS)
            set(table ${SIERRA_LOCALIZATIONS_FOLDER}/${language}.lproj/Localizable.strings)
            target_sources(${target} PRIVATE ${table})
            set_source_files_properties(${table} TARGET_DIRECTORY ${target}
                PROPERTIES MACOSX_PACKAGE_LOCATION Resources/${language}.lproj)
        endforeach()
    endif()

    # The Info.plist names AppKit's NSApplication as the principal class, whichever toolkit
    # draws the window, so the executable itself links the frameworks that class needs.
    target_link_libraries(${target} PRIVATE "-framework AppKit" "-framework Foundation")

    install(TARGETS ${target} BUNDLE DESTINATION .)
endfunction()

sierra_make_macos_bundle(sierra-readiness)
