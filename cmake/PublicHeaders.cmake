# The public surface of the toolkit package, in one list: the toolkit (every header of
# screentools/ but the *_internal.h ones), the console with the types it uses, runInTerminal, and
# the emulated PC with its scripted front end and the program runner as the seam for testing
# screens without a terminal (docs/using-screentools.md). The machine's primitives and the console's own headers are not
# among them.
#
# The headers are copied into include/screentools/ of the build tree, so that a program of the
# project's own written as a user writes one (the demo) includes them as <screentools/...>,
# exactly as they are installed.
file(GLOB screentools_toolkit_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/screentools/*.h)
list(FILTER screentools_toolkit_headers EXCLUDE REGEX "_internal\\.h$")
set(screentools_platform_headers
    platform/bytestring.h
    platform/console/console_errors.h
    platform/exit_status.h
    platform/integer_arguments.h
    platform/key_event.h
    platform/machine_note.h
    platform/pc_keys.h
    platform/pc_screen.h
    platform/console/textconsole.h
    platform/pcbios.h
    platform/host/terminal_program.h
    platform/host/emulated_pc.h
    platform/host/front_end.h
    platform/host/program_runner.h
    platform/host/scripted_front_end.h
    screentools/testing/test_pc.h)
list(TRANSFORM screentools_platform_headers PREPEND ${PROJECT_SOURCE_DIR}/)
set(screentools_public_headers ${screentools_toolkit_headers} ${screentools_platform_headers})

set(screentools_public_include_dir ${PROJECT_BINARY_DIR}/include)
foreach(header ${screentools_public_headers})
    get_filename_component(name ${header} NAME)
    configure_file(${header} ${screentools_public_include_dir}/screentools/${name} COPYONLY)
endforeach()
