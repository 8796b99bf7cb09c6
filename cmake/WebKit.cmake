# The web kit among the installed files (component "screentools"), a CMake package of its own
# (screentools-web: its sources build for any target): DATADIR/screentools/web/ holds the page's files (page.html.in, the loader of its head, its script, its style and the
# program's calls into it), the sources of the toolkit, the console, the machine and the
# browser front end with their headers (compiled by the program's own emscripten build,
# sources.cmake listing them), and in include/screentools/ the public headers with the page's
# runInTerminal; DATADIR/cmake/screentools-web/ gives screentools_add_web_page to
# find_package(screentools-web). The build tree holds the same kit in web-kit/.
include(WebSources)

set(web_kit_dir ${PROJECT_BINARY_DIR}/web-kit)
web_kit_page_files(${web_kit_dir})

# The sources and every header of their folders, at their places in the source tree.
set(web_kit_headers "")
foreach(dir ${web_include_directories} ${PROJECT_SOURCE_DIR}/platform/host/browser/kit)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND web_kit_headers ${headers})
endforeach()
set(listed "")
set(web_kit_copies "")
foreach(file ${web_kit_sources} ${web_kit_headers})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
    configure_file(${file} ${web_kit_dir}/src/${relative} COPYONLY)
    list(APPEND web_kit_copies ${web_kit_dir}/src/${relative})
    if(file IN_LIST web_kit_sources)
        string(APPEND listed "    src/${relative}\n")
    endif()
endforeach()
set(include_listed "")
foreach(dir ${web_include_directories})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
    string(APPEND include_listed "    src/${relative}\n")
endforeach()
file(CONFIGURE OUTPUT ${web_kit_dir}/sources.cmake CONTENT
"# The web kit's sources and their include folders, relative to the kit.
set(screentools_web_kit_sources
${listed})
set(screentools_web_kit_include_directories
${include_listed})
" @ONLY)

# A program's headers: the public ones, with runInTerminal for the page.
foreach(header ${screentools_public_headers})
    get_filename_component(name ${header} NAME)
    if(name STREQUAL "terminal_program.h")
        set(header ${PROJECT_SOURCE_DIR}/platform/host/browser/kit/terminal_program.h)
    endif()
    configure_file(${header} ${web_kit_dir}/include/screentools/${name} COPYONLY)
    list(APPEND web_kit_copies ${web_kit_dir}/include/screentools/${name})
endforeach()
# A copy whose source has moved or gone since an earlier configure is removed, so that the kit
# never holds a stale header beside the one that took its place.
file(GLOB_RECURSE web_kit_present ${web_kit_dir}/src/* ${web_kit_dir}/include/*)
foreach(file ${web_kit_present})
    if(NOT file IN_LIST web_kit_copies)
        file(REMOVE ${file})
    endif()
endforeach()
# The folders so emptied (installed, an empty folder would outlive an uninstall), the
# deepest first.
file(GLOB_RECURSE kit_folders LIST_DIRECTORIES true ${web_kit_dir}/src/*)
list(SORT kit_folders ORDER DESCENDING)
foreach(folder ${kit_folders})
    file(GLOB inside ${folder}/*)
    if(IS_DIRECTORY ${folder} AND NOT inside)
        file(REMOVE_RECURSE ${folder})
    endif()
endforeach()

set(web_kit_package_dir ${CMAKE_INSTALL_DATADIR}/cmake/screentools-web)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/screentools-webConfig.cmake CONTENT
"# The screentools web kit: screentools_add_web_page builds a toolkit program into a web page
# with emscripten (using-screentools.md, \"A first program as a web page\").
include(\"\${CMAKE_CURRENT_LIST_DIR}/ScreentoolsWeb.cmake\")
" @ONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/screentools-webConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(DIRECTORY ${web_kit_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/screentools/web
        COMPONENT screentools)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/ScreentoolsWeb.cmake
        ${PROJECT_BINARY_DIR}/screentools-webConfig.cmake
        ${PROJECT_BINARY_DIR}/screentools-webConfigVersion.cmake
        DESTINATION ${web_kit_package_dir} COMPONENT screentools)
