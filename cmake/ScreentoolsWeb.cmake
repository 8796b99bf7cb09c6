# The screentools web kit for CMake: screentools_add_web_page turns a toolkit program's sources
# into a web page with the intro's front end, built with emscripten (emcmake cmake ...).
#
#   screentools_add_web_page(NAME SOURCES source...
#       [TITLE text] [DESCRIPTION text] [HINT text] [ADAPTER preset]
#       [KEYS token...] [TOUCH_KEYS key...]
#       [INCLUDE_DIRECTORIES dir...] [COMPILE_OPTIONS option...])
#
# makes NAME.html, NAME.js and NAME.wasm in the current binary folder, beside page.js, page.css
# and the font default8x16.psf with its licence: a static page that any web server can serve.
# The program's main calls runInTerminal (<screentools/terminal_program.h>) as in the terminal;
# in the page it runs on an emulated PC drawn on a canvas. ADAPTER is its adapter (pcsim's preset
# names; vga by default, and the page's own control chooses another). KEYS are the keys the
# screen takes from the browser, all others staying the browser's: "all" (the default: every
# key but the browser's own), "characters" (the typing keys), key names as the browser gives
# them ("F1", "Enter", "Backspace", "Esc") and "Ctrl+" a letter or Break. TOUCH_KEYS are the
# on-screen keys, by the browser's names ("F2 Escape Enter Backspace" by default).
#
# SCREENTOOLS_WEB_KIT_DIR names the kit; the installed package sets it from its own place. The
# font comes from Debian's console-data (SCREENTOOLS_WEB_FONT names another .psf or .psf.gz).

if(NOT DEFINED SCREENTOOLS_WEB_KIT_DIR)
    # Installed as DATADIR/cmake/screentools-web/, beside DATADIR/screentools/web/.
    get_filename_component(SCREENTOOLS_WEB_KIT_DIR "${CMAKE_CURRENT_LIST_DIR}/../../screentools/web"
                           ABSOLUTE)
endif()
find_file(SCREENTOOLS_WEB_FONT NAMES default8x16.psf.gz default8x16.psf
          PATHS /usr/share/consolefonts /usr/share/kbd/consolefonts NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH
          DOC "The PC font of the pages (Debian: console-data)")
find_file(SCREENTOOLS_WEB_FONT_LICENSE NAMES GPL-2 PATHS /usr/share/common-licenses
          NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH DOC "The font's licence, shipped beside it")

# Waits yield to the browser: the program's stack is put aside while it waits (ASYNCIFY).
set(SCREENTOOLS_WEB_LINK_OPTIONS
    -sASYNCIFY -sASYNCIFY_IMPORTS=[daxoPageWait,daxoPageHalt] -sMODULARIZE -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=[_main,_daxoKey,_daxoKeyBuffer,_daxoBlink] -sINITIAL_MEMORY=8MB
    -sTOTAL_STACK=1MB -sASYNCIFY_STACK_SIZE=65536 -sFILESYSTEM=0
    # The smaller allocator, and the glue only for what the page gives the module.
    # noExitRuntime: the runtime stays up while the program sleeps; newer emscripten (3.1.69)
    # otherwise ends it when main first returns to the browser to wait, and the wait never wakes.
    -sMALLOC=emmalloc
    -sINCOMING_MODULE_JS_API=[page,instantiateWasm,onAbort,print,printErr,noExitRuntime]
    -sSUPPORT_ERRNO=0 -sTEXTDECODER=2
    # What page_imports.js and page.js use of the runtime: part of every module in older
    # emscripten, included in newer ones only when named.
    -sEXPORTED_RUNTIME_METHODS=[stringToUTF8,lengthBytesUTF8,UTF8ToString,HEAPU8]
    # The linked program made as small as it goes (compiled for speed all the same: the first
    # frame comes sooner from code optimised for speed).
    -Oz)
set(SCREENTOOLS_WEB_ADAPTERS mda cga ega ega-mono vga vga-mono mcga mcga-mono none)

# The page's own files, once for all pages of the folder: the style, the font and its licence.
function(screentools_web_shared_files)
    set(out ${CMAKE_CURRENT_BINARY_DIR})
    if(TARGET screentools_web_files_${PROJECT_NAME})
        return()
    endif()
    foreach(file page.css)
        configure_file(${SCREENTOOLS_WEB_KIT_DIR}/${file} ${out}/${file} COPYONLY)
    endforeach()
    if(NOT SCREENTOOLS_WEB_FONT)
        message(FATAL_ERROR "screentools web pages: no default8x16.psf font (Debian: apt-get "
                            "install console-data, or set SCREENTOOLS_WEB_FONT)")
    endif()
    if(SCREENTOOLS_WEB_FONT MATCHES "[.]gz$")
        add_custom_command(OUTPUT ${out}/default8x16.psf
            COMMAND gzip -dc ${SCREENTOOLS_WEB_FONT} > ${out}/default8x16.psf
            DEPENDS ${SCREENTOOLS_WEB_FONT} VERBATIM)
    else()
        add_custom_command(OUTPUT ${out}/default8x16.psf
            COMMAND ${CMAKE_COMMAND} -E copy ${SCREENTOOLS_WEB_FONT} ${out}/default8x16.psf
            DEPENDS ${SCREENTOOLS_WEB_FONT} VERBATIM)
    endif()
    # The font (of console-data) is under the GPL, version 2: its licence travels with it.
    if(SCREENTOOLS_WEB_FONT_LICENSE)
        configure_file(${SCREENTOOLS_WEB_FONT_LICENSE} ${out}/default8x16.psf.LICENSE COPYONLY)
    endif()
    add_custom_target(screentools_web_files_${PROJECT_NAME} ALL DEPENDS ${out}/default8x16.psf)
endfunction()

# screentools_web_page_html(NAME TITLE DESCRIPTION HINT ADAPTER KEYS TOUCH_KEYS): NAME.html and
# the link options of the target NAME, whose program's factory it names.
function(screentools_web_page_html name title description hint adapter keys touch_keys)
    string(MAKE_C_IDENTIFIER "create_${name}" factory)
    # The page's script comes after the program's in NAME.js: one file to fetch.
    target_link_options(${name} PRIVATE ${SCREENTOOLS_WEB_LINK_OPTIONS} -sEXPORT_NAME=${factory}
                        --js-library ${SCREENTOOLS_WEB_KIT_DIR}/page_imports.js
                        --extern-post-js ${SCREENTOOLS_WEB_KIT_DIR}/page.js)
    set_target_properties(${name} PROPERTIES SUFFIX .js)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
                 ${SCREENTOOLS_WEB_KIT_DIR}/page_imports.js ${SCREENTOOLS_WEB_KIT_DIR}/page.js)
    if(NOT adapter IN_LIST SCREENTOOLS_WEB_ADAPTERS)
        message(FATAL_ERROR "web page ${name}: ADAPTER ${adapter} is none of "
                            "${SCREENTOOLS_WEB_ADAPTERS}")
    endif()
    set(options "")
    foreach(preset ${SCREENTOOLS_WEB_ADAPTERS})
        string(APPEND options "<option>${preset}</option>")
    endforeach()
    foreach(text title description hint)
        string(REPLACE "&" "&amp;" ${text} "${${text}}")
        string(REPLACE "<" "&lt;" ${text} "${${text}}")
        string(REPLACE "\"" "&quot;" ${text} "${${text}}")
    endforeach()
    set(PAGE_PROGRAM ${name})
    set(PAGE_FACTORY ${factory})
    set(PAGE_TITLE "${title}")
    set(PAGE_DESCRIPTION "${description}")
    set(PAGE_HINT "${hint}")
    set(PAGE_ADAPTER ${adapter})
    set(PAGE_ADAPTER_OPTIONS "${options}")
    string(REPLACE ";" " " PAGE_KEYS "${keys}")
    string(REPLACE ";" " " PAGE_TOUCH_KEYS "${touch_keys}")
    file(READ ${SCREENTOOLS_WEB_KIT_DIR}/page_load.js PAGE_LOADER)
    configure_file(${SCREENTOOLS_WEB_KIT_DIR}/page.html.in ${CMAKE_CURRENT_BINARY_DIR}/${name}.html
                   @ONLY)
    screentools_web_shared_files()
    add_dependencies(${name} screentools_web_files_${PROJECT_NAME})
endfunction()

function(screentools_add_web_page name)
    cmake_parse_arguments(PARSE_ARGV 1 web "" "TITLE;DESCRIPTION;HINT;ADAPTER"
                          "SOURCES;KEYS;TOUCH_KEYS;INCLUDE_DIRECTORIES;COMPILE_OPTIONS")
    if(web_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "screentools_add_web_page(${name}): unknown arguments "
                            "${web_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT name MATCHES "^[A-Za-z][A-Za-z0-9_-]*$")
        message(FATAL_ERROR "screentools_add_web_page(${name}): a page's name starts with a letter "
                            "and has letters, digits, \"_\" and \"-\" (it becomes NAME.html)")
    endif()
    if(NOT web_SOURCES)
        message(FATAL_ERROR "screentools_add_web_page(${name}): no SOURCES")
    endif()
    if(NOT EMSCRIPTEN)
        message(FATAL_ERROR "screentools_add_web_page(${name}): pages are built with emscripten "
                            "(configure with emcmake cmake)")
    endif()
    foreach(file page.html.in page_load.js page.js page.css page_imports.js sources.cmake)
        if(NOT EXISTS ${SCREENTOOLS_WEB_KIT_DIR}/${file})
            message(FATAL_ERROR "screentools_add_web_page(${name}): the web kit at "
                                "${SCREENTOOLS_WEB_KIT_DIR} has no ${file}")
        endif()
    endforeach()
    if(NOT DEFINED web_TITLE)
        set(web_TITLE ${name})
    endif()
    if(NOT DEFINED web_DESCRIPTION)
        set(web_DESCRIPTION "${web_TITLE}: a text-mode program running in the page")
    endif()
    if(NOT DEFINED web_HINT)
        set(web_HINT "")
    endif()
    if(NOT DEFINED web_ADAPTER)
        set(web_ADAPTER vga)
    endif()
    if(NOT web_KEYS)
        set(web_KEYS all)
    endif()
    if(NOT web_TOUCH_KEYS)
        set(web_TOUCH_KEYS F2 Escape Enter Backspace)
    endif()

    # The toolkit, the console, the machine and the browser front end, compiled once for all
    # pages of the project from the kit's sources.
    if(NOT TARGET screentools_web_kit)
        include(${SCREENTOOLS_WEB_KIT_DIR}/sources.cmake)
        list(TRANSFORM screentools_web_kit_sources PREPEND ${SCREENTOOLS_WEB_KIT_DIR}/)
        list(TRANSFORM screentools_web_kit_include_directories PREPEND ${SCREENTOOLS_WEB_KIT_DIR}/)
        add_library(screentools_web_kit STATIC ${screentools_web_kit_sources})
        target_include_directories(screentools_web_kit PRIVATE
                                   ${screentools_web_kit_include_directories})
        target_include_directories(screentools_web_kit INTERFACE
                                   ${SCREENTOOLS_WEB_KIT_DIR}/include)
        target_compile_features(screentools_web_kit PUBLIC cxx_std_20)
        # Optimised where the build names no type of its own: a page is its program's size.
        target_compile_options(screentools_web_kit PRIVATE $<$<CONFIG:>:-O2>)
    endif()
    set(sources "")
    foreach(source ${web_SOURCES})
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND sources ${source})
    endforeach()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE screentools_web_kit)
    target_include_directories(${name} PRIVATE ${web_INCLUDE_DIRECTORIES})
    target_compile_options(${name} PRIVATE $<$<CONFIG:>:-O2> ${web_COMPILE_OPTIONS})
    target_link_options(${name} PRIVATE $<$<CONFIG:>:-O2>)
    screentools_web_page_html(${name} "${web_TITLE}" "${web_DESCRIPTION}" "${web_HINT}"
                              ${web_ADAPTER} "${web_KEYS}" "${web_TOUCH_KEYS}")
endfunction()
