# What a web page's program is built from, layer by layer (layers.txt): the machine interface,
# the console, the toolkit, and of the host the portable core, the pictures and the browser front
# end (the POSIX part and the terminal are no part of a page). Paths are absolute;
# web_include_directories are the folders their headers are found in.
daxo_layer_files(web_kit_sources web_include_directories machine console toolkit host picture
                 browser)

# The page's script: its parts in one file, inside one function of their own; the loader
# that the page's head holds (page_load.js) apart.
set(web_script_parts page_keys.js page_view.js page_speech.js page.js)

# web_script_text(OUT FILE...): the files' text without their comment lines, indentation and
# empty lines (the page's scripts as the browser fetches them).
function(web_script_text out)
    set(script "")
    foreach(file ${ARGN})
        file(READ ${file} text)
        string(REGEX REPLACE "\n[ \t]*//[^\n]*" "\n" text "\n${text}")
        string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
        string(REGEX REPLACE "\n\n+" "\n" text "${text}")
        string(APPEND script "${text}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endforeach()
    set(${out} "${script}" PARENT_SCOPE)
endfunction()

# web_kit_page_files(DIR): the page's files into DIR: page.html.in, page_load.js, page.js (the
# parts), page.css and page_imports.js.
function(web_kit_page_files dir)
    set(browser ${PROJECT_SOURCE_DIR}/platform/host/browser)
    set(parts ${web_script_parts})
    list(TRANSFORM parts PREPEND ${browser}/)
    web_script_text(script ${parts})
    file(CONFIGURE OUTPUT ${dir}/page.js CONTENT "(function () {\n'use strict';${script}})();\n"
         @ONLY)
    web_script_text(loader ${browser}/page_load.js)
    file(CONFIGURE OUTPUT ${dir}/page_load.js CONTENT "${loader}" @ONLY)
    # The page and its style without their comments and indentation.
    file(READ ${browser}/page.html.in page)
    string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" page "${page}")
    string(REGEX REPLACE "\n[ \t]+" "\n" page "${page}")
    # Written as it is (its @PLACEHOLDERS@ are the pages' own), and only when it changed.
    file(WRITE ${dir}/page.html.in.new "${page}")
    file(COPY_FILE ${dir}/page.html.in.new ${dir}/page.html.in ONLY_IF_DIFFERENT)
    file(REMOVE ${dir}/page.html.in.new)
    file(READ ${browser}/page.css style)
    string(REGEX REPLACE "/[*]([^*]|[*][^/])*[*]/\n?" "" style "${style}")
    string(REGEX REPLACE "[ \t\n]+" " " style "${style}")
    string(REGEX REPLACE " ?([{};:,>]) ?" "\\1" style "${style}")
    file(CONFIGURE OUTPUT ${dir}/page.css CONTENT "${style}\n" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${browser}/page.html.in
                 ${browser}/page.css)
    configure_file(${browser}/page_imports.js ${dir}/page_imports.js COPYONLY)
endfunction()
