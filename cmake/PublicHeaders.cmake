# The public surface of the toolkit package, by folder: every header of the toolkit's, its test
# harness's, the console's, the machine interface's and the host core's folders (layers.txt); the headers of
# each layer's own that no user sees (the machine's primitives, the console's and the host's
# helpers) are in an internal/ folder beside them, and the other layers' folders (the terminal,
# the pictures, the browser, DOS) are no part of it. That is the toolkit, the console with the
# types it uses, the PC's interface, runInTerminal, and the emulated PC with its scripted front
# end, the program runner and the harness as the seam for testing screens without a terminal
# (docs/using-screentools.md).
#
# The headers are copied into include/screentools/ of the build tree, so that a program of the
# project's own written as a user writes one (the demo) includes them as <screentools/...>,
# exactly as they are installed.
set(screentools_public_folders screentools screentools/testing platform/console platform
    platform/host)
set(screentools_public_headers "")
foreach(folder ${screentools_public_folders})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND screentools_public_headers ${headers})
endforeach()

set(screentools_public_include_dir ${PROJECT_BINARY_DIR}/include)
foreach(header ${screentools_public_headers})
    get_filename_component(name ${header} NAME)
    configure_file(${header} ${screentools_public_include_dir}/screentools/${name} COPYONLY)
endforeach()
