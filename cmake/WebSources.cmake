# What a web page's program is built from, layer by layer: the machine interface, the console,
# the toolkit, and of the host layer the emulated PC, the picture renderer and the browser front
# end (the terminal's files, signals and file system are no part of a page). Paths are absolute;
# web_include_directories are the folders their headers are found in.
file(GLOB web_machine_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/*.cpp)
file(GLOB web_console_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/console/*.cpp)
file(GLOB web_toolkit_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/screentools/*.cpp)
file(GLOB web_picture_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/picture/*.cpp)
file(GLOB web_browser_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/browser/*.cpp)
set(web_host_sources
    ${PROJECT_SOURCE_DIR}/platform/host/adapter_presets.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/emulated_pc.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/host_machine.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/key_names.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/screen_text.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/terminal/cp437.cpp
    ${PROJECT_SOURCE_DIR}/platform/host/terminal/screen_renderer.cpp
    ${web_picture_sources} ${web_browser_sources})
set(web_include_directories
    ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/platform/console
    ${PROJECT_SOURCE_DIR}/screentools ${PROJECT_SOURCE_DIR}/platform/host
    ${PROJECT_SOURCE_DIR}/platform/host/picture ${PROJECT_SOURCE_DIR}/platform/host/browser)

# The page's script: its parts in one file (one fetch), inside one function of their own.
set(web_script_parts page_keys.js page_view.js page_speech.js page.js)

# web_kit_page_files(DIR): the page's files into DIR: page.html.in, page.js, page.css and
# page_imports.js.
function(web_kit_page_files dir)
    set(browser ${PROJECT_SOURCE_DIR}/platform/host/browser)
    set(script "(function () {\n'use strict';\n")
    foreach(part ${web_script_parts})
        file(READ ${browser}/${part} text)
        string(APPEND script "\n${text}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${browser}/${part})
    endforeach()
    string(APPEND script "})();\n")
    file(CONFIGURE OUTPUT ${dir}/page.js CONTENT "${script}" @ONLY)
    foreach(file page.html.in page.css page_imports.js)
        configure_file(${browser}/${file} ${dir}/${file} COPYONLY)
    endforeach()
endfunction()
