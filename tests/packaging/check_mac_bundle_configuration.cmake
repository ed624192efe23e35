# Configures the project as for a Mac, with this machine's clang aimed at macOS, and reads the
# Ninja build it would run: the bundle's layout, its Info.plist and icon, its deployment target,
# processor and frameworks. Nothing is compiled or linked, since there is no Mac SDK here, so
# this says nothing about whether the code builds for a Mac, only that CMake would make the
# bundle the way cmake/macos-bundle.cmake means.
foreach(variable SOURCE_DIR WORK_DIR CLANG NINJA)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# Compiler checks build static libraries, so that nothing needs Apple's linker; the install
# name tool is Apple's too, and is only named.
file(WRITE ${WORK_DIR}/macos.cmake "
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER ${CLANG})
set(CMAKE_OBJCXX_COMPILER ${CLANG})
set(CMAKE_CXX_COMPILER_TARGET x86_64-apple-macos)
set(CMAKE_OBJCXX_COMPILER_TARGET x86_64-apple-macos)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_INSTALL_NAME_TOOL /bin/true)
")

# There is no Apple linker to ask whether it makes position-independent executables; it does.
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G Ninja
        -DCMAKE_MAKE_PROGRAM=${NINJA} --toolchain ${WORK_DIR}/macos.cmake
        -DCMAKE_CXX_LINK_PIE_SUPPORTED=ON -DCMAKE_CXX_LINK_NO_PIE_SUPPORTED=ON
        -DSIERRA_TOOLKIT=AppKit -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The Mac configuration fails:\n${output}")
endif()

file(READ ${WORK_DIR}/build/build.ninja ninja)
set(failures "")
function(expect description pattern)
    if(NOT ninja MATCHES "${pattern}")
        set(failures "${failures}\n  ${description}" PARENT_SCOPE)
    endif()
endfunction()

set(bundle "sierra-readiness\\.app/Contents")
expect("the executable in the bundle"
    "\nbuild [^:\n]*${bundle}/MacOS/sierra-readiness: CXX_EXECUTABLE_LINKER")
expect("the committed icon file in the bundle's resources"
    "\nbuild [^:\n]*${bundle}/Resources/sierra-readiness\\.icns: COPY_OSX_CONTENT [^\n]*/packaging/macos/sierra-readiness\\.icns")
foreach(language de en)
    expect("the window's ${language} words in the bundle's resources"
        "\nbuild [^:\n]*${bundle}/Resources/${language}\\.lproj/Localizable\\.strings: COPY_OSX_CONTENT [^\n]*/app/appkit/${language}\\.lproj/Localizable\\.strings")
endforeach()
expect("code for 64-bit Intel" "FLAGS = [^\n]*-arch x86_64")
expect("code for OS X 10.9" "FLAGS = [^\n]*-mmacosx-version-min=10\\.9( |\n)")
expect("AppKit and Foundation linked" "LINK_LIBRARIES = [^\n]*-framework AppKit [^\n]*-framework Foundation")
expect("the system's iconv linked" "LINK_LIBRARIES = [^\n]*-liconv")
if(ninja MATCHES "LINK_FLAGS = [^\n]*-z,")
    set(failures "${failures}\n  a link without ELF options (-z), which Apple's linker refuses")
endif()

# CMake writes the bundle's Info.plist as it configures, beside the executable.
string(REGEX MATCH "\nbuild ([^:\n]*sierra-readiness\\.app)/Contents/MacOS/" _ "${ninja}")
set(info_plist_path ${WORK_DIR}/build/${CMAKE_MATCH_1}/Contents/Info.plist)
if(NOT CMAKE_MATCH_1 OR NOT EXISTS ${info_plist_path})
    set(failures "${failures}\n  an Info.plist in the bundle")
else()
    file(READ ${info_plist_path} info_plist)
    if(NOT info_plist MATCHES "<key>LSMinimumSystemVersion</key>[ \t\n]*<string>10\\.9</string>")
        set(failures "${failures}\n  an Info.plist that claims OS X 10.9")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "The Mac bundle's build lacks:${failures}\n\n${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
