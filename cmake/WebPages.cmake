# The web pages (make web): the intro and the toolkit demo built with emscripten into
# build-web/, each an .html, .js and .wasm beside the shared page.js, page.css and the font.
# Included instead of the native build when the toolchain is emscripten's.

include(WebSources)
# The page's files in web-kit/, as the installed web kit holds them, and its CMake functions.
set(SCREENTOOLS_WEB_KIT_DIR ${CMAKE_BINARY_DIR}/web-kit)
web_kit_page_files(${SCREENTOOLS_WEB_KIT_DIR})
include(ScreentoolsWeb)

# The layers of a page (layers.txt): the machine interface, the console, the toolkit, the intro
# and of the host the portable core, the pictures and the browser front end, each compiled seeing
# only the headers of the layers below it.
daxo_add_layers(web)
set(web_platform_objects $<TARGET_OBJECTS:layer_machine> $<TARGET_OBJECTS:layer_console>
    $<TARGET_OBJECTS:layer_host> $<TARGET_OBJECTS:layer_picture> $<TARGET_OBJECTS:layer_browser>
    $<TARGET_OBJECTS:layer_toolkit>)

# web_page(NAME SOURCE BODY TITLE DESCRIPTION HINT KEYS TOUCH_KEYS): NAME.html, NAME.js and
# NAME.wasm, the program's main in SOURCE (it sees the browser front end and the body's headers)
# and its body the objects of BODY; KEYS are those the screen takes, TOUCH_KEYS the on-screen
# ones (screentools_add_web_page's).
function(web_page name source body title description hint keys touch_keys)
    add_executable(${name} ${source} $<TARGET_OBJECTS:${body}> ${web_platform_objects})
    target_link_libraries(${name} PRIVATE browser_interface)
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${body},INCLUDE_DIRECTORIES>)
    screentools_web_page_html(${name} "${title}" "${description}" "${hint}" vga "${keys}"
                              "${touch_keys}")
endfunction()

# The intro reads F1 (the offer), digits, Enter and Backspace (the dialogue's answers), any key
# to end a wait or at the end of a report, Ctrl+C and Ctrl+Break at a prompt.
web_page(daxointr ${PROJECT_SOURCE_DIR}/tools/web/daxointr_page.cpp layer_intro
         "DAXO start-up intro"
         "The DAXO start-up intro on an emulated PC: it detects the video card and offers a colour setup dialogue that stores its answers in the browser."
         "F1 opens the colour setup while it is offered; answer with a number and Enter."
         "F1;characters;Enter;Backspace;Esc;Ctrl+C;Ctrl+Break"
         "F1;0;1;2;3;4;5;6;7;8;9;Backspace;Enter;Escape")

# The demo, written as a toolkit user writes a program: the public headers alone. It reads
# every key.
add_library(web_demo OBJECT ${PROJECT_SOURCE_DIR}/tools/demo/screen_demo.cpp
            ${PROJECT_SOURCE_DIR}/tools/demo/widget_demo.cpp)
target_include_directories(web_demo PUBLIC ${PROJECT_SOURCE_DIR}/tools/demo
                           ${screentools_public_include_dir})
web_page(screendemo ${PROJECT_SOURCE_DIR}/tools/web/screendemo_page.cpp web_demo
         "screentools demo"
         "The screentools text-screen toolkit's demo on an emulated PC: windows, shadows, a pop-up over a saved region, the keys pressed, a list, an input line and a message box."
         "Press keys, try Alt+letters and Alt+digits; F2 opens and closes the pop-up, F3 a list, F4 an input line, F5 a message box; Esc quits."
         "all" "F2;Escape;Enter;Backspace;ArrowUp;ArrowDown;ArrowLeft;ArrowRight")

# The pages' tests in headless chromium (tests/web/page_test.py), one browser per case, against
# the pcsim of a native build: skipped (status 77) where no browser can be found.
set(DAXO_PCSIM "" CACHE FILEPATH "pcsim of a native build, for the pages' tests")
if(DAXO_PCSIM)
    enable_testing()
    # Debian's python3, where python3-selenium installs, before any other on PATH.
    find_program(DAXO_WEB_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
    find_program(DAXO_WEB_PYTHON NAMES python3 REQUIRED)
    foreach(case offer colour-setup wrong-answers failing-store monochrome blink missing-files
                 screendemo touch sizes browser-keys speech end small-points accessibility)
        add_test(NAME page_${case}
                 COMMAND ${DAXO_WEB_PYTHON} ${PROJECT_SOURCE_DIR}/tests/web/page_test.py
                         ${CMAKE_BINARY_DIR} ${DAXO_PCSIM} ${case})
        set_tests_properties(page_${case} PROPERTIES LABELS browser SKIP_RETURN_CODE 77
                             TIMEOUT 120)
    endforeach()
    # The page's layers as layers.txt has them.
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME layer_includes_web
             COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/layer_includes_test.py web
                     ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
    set_tests_properties(layer_includes_web PROPERTIES LABELS layers)
    # The guide's first program as a page, from the package installed out of the native build
    # (the one of DAXO_PCSIM).
    get_filename_component(daxo_native_build ${DAXO_PCSIM} DIRECTORY)
    get_filename_component(daxo_native_build ${daxo_native_build} DIRECTORY)
    add_test(NAME page_guide_program
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/web/guide_page_test.sh ${PROJECT_SOURCE_DIR}
                     ${daxo_native_build} ${DAXO_PCSIM})
    set_tests_properties(page_guide_program PROPERTIES LABELS browser SKIP_RETURN_CODE 77
                         TIMEOUT 300 ENVIRONMENT NODE_PATH=/usr/share/nodejs)
endif()
