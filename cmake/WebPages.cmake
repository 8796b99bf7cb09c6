# The web pages (make web): the intro and the toolkit demo built with emscripten into
# build-web/, each an .html, .js and .wasm beside the shared page.js, page.css and the font.
# Included instead of the native build when the toolchain is emscripten's.

# Waits yield to the browser: the program's stack is put aside while it waits (ASYNCIFY).
set(web_link_options
    -sASYNCIFY -sASYNCIFY_IMPORTS=[daxoPageWait,daxoPageHalt] -sMODULARIZE -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=[_main,_daxoKey,_daxoKeyBuffer,_daxoBlink] -sINITIAL_MEMORY=8MB -sTOTAL_STACK=1MB -sASYNCIFY_STACK_SIZE=65536
    -sFILESYSTEM=0 --js-library ${PROJECT_SOURCE_DIR}/platform/host/browser/page_imports.js)

# The layers as the native build keeps them: the machine interface, the console, the toolkit
# and the intro each compiled seeing only the headers of the layers below; of the host layer
# the emulated PC, the picture renderer and the browser front end (the terminal's files,
# signals and file system are no part of a page).
add_library(web_machine_interface INTERFACE)
target_include_directories(web_machine_interface INTERFACE ${PROJECT_SOURCE_DIR}/platform)
add_library(web_console_interface INTERFACE)
target_include_directories(web_console_interface INTERFACE ${PROJECT_SOURCE_DIR}/platform/console)
target_link_libraries(web_console_interface INTERFACE web_machine_interface)
add_library(web_toolkit_interface INTERFACE)
target_include_directories(web_toolkit_interface INTERFACE ${PROJECT_SOURCE_DIR}/screentools)
target_link_libraries(web_toolkit_interface INTERFACE web_console_interface)
add_library(web_host_interface INTERFACE)
target_include_directories(web_host_interface INTERFACE
    ${PROJECT_SOURCE_DIR}/platform/host ${PROJECT_SOURCE_DIR}/platform/host/picture
    ${PROJECT_SOURCE_DIR}/platform/host/browser)
target_link_libraries(web_host_interface INTERFACE web_console_interface)

file(GLOB web_machine_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/*.cpp)
add_library(web_machine OBJECT ${web_machine_sources})
target_link_libraries(web_machine PRIVATE web_machine_interface)

file(GLOB web_console_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/console/*.cpp)
add_library(web_console OBJECT ${web_console_sources})
target_link_libraries(web_console PRIVATE web_console_interface)

file(GLOB web_toolkit_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/screentools/*.cpp)
add_library(web_toolkit OBJECT ${web_toolkit_sources})
target_link_libraries(web_toolkit PRIVATE web_toolkit_interface)

file(GLOB web_intro_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/intro/*.cpp)
add_library(web_intro OBJECT ${web_intro_sources})
target_link_libraries(web_intro PRIVATE web_toolkit_interface)

file(GLOB web_picture_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/picture/*.cpp)
file(GLOB web_browser_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/browser/*.cpp)
add_library(web_host OBJECT
    ${PROJECT_SOURCE_DIR}/platform/host/adapter_presets.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/emulated_pc.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/host_machine.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/key_names.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/screen_text.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/terminal/cp437.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/terminal/screen_renderer.cpp
    ${web_picture_sources} ${web_browser_sources})
target_link_libraries(web_host PRIVATE web_host_interface)
set(web_platform_objects $<TARGET_OBJECTS:web_machine> $<TARGET_OBJECTS:web_console>
    $<TARGET_OBJECTS:web_host> $<TARGET_OBJECTS:web_toolkit>)

# The font of the pictures, unpacked for the page (the browser fetches it as it is).
set(web_font_source /usr/share/consolefonts/default8x16.psf.gz)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/default8x16.psf
    COMMAND gzip -dc ${web_font_source} > ${CMAKE_BINARY_DIR}/default8x16.psf
    DEPENDS ${web_font_source} VERBATIM)
set(web_static_files page.js page.css)
set(web_copied ${CMAKE_BINARY_DIR}/default8x16.psf)
foreach(file ${web_static_files})
    configure_file(${PROJECT_SOURCE_DIR}/platform/host/browser/${file} ${CMAKE_BINARY_DIR}/${file}
                   COPYONLY)
endforeach()
# The font's licence travels with it.
configure_file(/usr/share/common-licenses/GPL-2 ${CMAKE_BINARY_DIR}/default8x16.psf.LICENSE
               COPYONLY)
add_custom_target(web_font ALL DEPENDS ${web_copied})

# web_page(NAME SOURCE TITLE HINT BODY): NAME.html, NAME.js and NAME.wasm, the program's main in
# SOURCE (it sees the browser front end and the body's headers) and its body the objects of
# BODY.
function(web_page name source title hint body)
    add_executable(${name} ${source} $<TARGET_OBJECTS:${body}> ${web_platform_objects})
    target_link_libraries(${name} PRIVATE web_host_interface)
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${body},INCLUDE_DIRECTORIES>)
    set_target_properties(${name} PROPERTIES SUFFIX .js)
    string(REPLACE ";" " " factory "create_${name}")
    target_link_options(${name} PRIVATE ${web_link_options} -sEXPORT_NAME=${factory})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
                 ${PROJECT_SOURCE_DIR}/platform/host/browser/page_imports.js)
    set(PAGE_PROGRAM ${name})
    set(PAGE_FACTORY ${factory})
    set(PAGE_TITLE ${title})
    set(PAGE_HINT ${hint})
    configure_file(${PROJECT_SOURCE_DIR}/platform/host/browser/page.html.in
                   ${CMAKE_BINARY_DIR}/${name}.html @ONLY)
endfunction()

target_include_directories(web_intro PUBLIC ${PROJECT_SOURCE_DIR}/intro)
web_page(daxointr ${PROJECT_SOURCE_DIR}/tools/web/daxointr_page.cpp "DAXO start-up intro"
         "F1 opens the colour setup while it is offered; answer with a number and Enter."
         web_intro)

# The demo, written as a toolkit user writes a program: the public headers alone.
add_library(web_demo OBJECT ${PROJECT_SOURCE_DIR}/tools/demo/screen_demo.cpp
            ${PROJECT_SOURCE_DIR}/tools/demo/widget_demo.cpp)
target_include_directories(web_demo PUBLIC ${PROJECT_SOURCE_DIR}/tools/demo
                           ${screentools_public_include_dir})
web_page(screendemo ${PROJECT_SOURCE_DIR}/tools/web/screendemo_page.cpp "screentools demo"
         "Press keys, try Alt+letters and Alt+digits; F2 opens and closes the pop-up, F3 a list, F4 an input line, F5 a message box; Esc quits."
         web_demo)

# The pages' tests in headless chromium (tests/web/page_test.py), one browser per case, against
# the pcsim of a native build: skipped (status 77) where no browser can be found.
set(DAXO_PCSIM "" CACHE FILEPATH "pcsim of a native build, for the pages' tests")
if(DAXO_PCSIM)
    enable_testing()
    # Debian's python3, where python3-selenium installs, before any other on PATH.
    find_program(DAXO_WEB_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
    find_program(DAXO_WEB_PYTHON NAMES python3 REQUIRED)
    foreach(case offer colour-setup wrong-answers failing-store monochrome blink missing-files
                 screendemo)
        add_test(NAME page_${case}
                 COMMAND ${DAXO_WEB_PYTHON} ${PROJECT_SOURCE_DIR}/tests/web/page_test.py
                         ${CMAKE_BINARY_DIR} ${DAXO_PCSIM} ${case})
        set_tests_properties(page_${case} PROPERTIES LABELS browser SKIP_RETURN_CODE 77
                             TIMEOUT 120)
    endforeach()
endif()
