# The screentools DOS kit for CMake: screentools_add_dos_program turns a program's sources into a
# DOS .COM with the toolkit, the console and the DOS machine, with the kit's own flags and gates
# (docs/dos-programs.md).
#
#   screentools_add_dos_program(NAME SOURCES source...
#       [INCLUDE_DIRECTORIES dir...] [COMPILE_OPTIONS option...]
#       [SIZE_LIMIT bytes] [MIN_HEAP bytes] [TRACE])
#
# makes the target NAME (built by default) and NAME.COM in the current binary folder (the
# target's property SCREENTOOLS_COM_FILE names it), beside NAME.elf and NAME.map. NAME is a DOS
# file name: 1-8 letters, digits, "_" or "-". The sources are compiled by the kit's compiler
# (SCREENTOOLS_DOS_CXX, g++ by default) with the kit's flags (cxxflags.txt beside the library),
# SCREENTOOLS_DOS defined as 1, then COMPILE_OPTIONS (warnings, definitions of your own; those
# that would change the kit's mode or calling convention, such as -m32, -march= or -mregparm=,
# are refused when the program is built); the kit's headers come before INCLUDE_DIRECTORIES.
# The target is no compiled target of CMake's, so CMake refuses target_compile_options on it. SIZE_LIMIT is the largest .COM allowed: 57088
# bytes by default, the most that leaves a .COM its 8 KiB stack, and never more. MIN_HEAP is the
# heap the program needs at the least; the link refuses a program that leaves less. TRACE links
# the test trace: page dumps and an event log on drive C:, for tests run in DOSBox.
#
# SCREENTOOLS_DOS_KIT_DIR names the kit; the installed package sets it from its own place.

if(NOT DEFINED SCREENTOOLS_DOS_KIT_DIR)
    # Installed as LIBDIR/cmake/screentools/, beside LIBDIR/screentools/dos/.
    get_filename_component(SCREENTOOLS_DOS_KIT_DIR "${CMAKE_CURRENT_LIST_DIR}/../../screentools/dos"
                           ABSOLUTE)
endif()
find_program(SCREENTOOLS_DOS_CXX NAMES g++ DOC "The compiler of DOS programs (GNU C++ with -m16)")
find_program(SCREENTOOLS_DOS_LD NAMES ld DOC "The linker of DOS programs (GNU ld)")
find_program(SCREENTOOLS_DOS_OBJCOPY NAMES objcopy DOC "objcopy, for the .COM's bytes")
find_program(SCREENTOOLS_DOS_BASH NAMES bash DOC "bash, for the kit's link script")

# The largest .COM: 64 KiB less the 256 bytes of the program segment prefix and the stack's 8 KiB.
set(SCREENTOOLS_DOS_COM_LIMIT 57088)

function(screentools_add_dos_program name)
    cmake_parse_arguments(PARSE_ARGV 1 dos "TRACE" "SIZE_LIMIT;MIN_HEAP"
                          "SOURCES;INCLUDE_DIRECTORIES;COMPILE_OPTIONS")
    set(kit ${SCREENTOOLS_DOS_KIT_DIR})
    if(dos_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "screentools_add_dos_program(${name}): unknown arguments "
                            "${dos_UNPARSED_ARGUMENTS}")
    endif()
    string(LENGTH "${name}" length)
    string(TOUPPER "${name}" file_name)
    if(NOT name MATCHES "^[A-Za-z0-9_-]+$" OR length GREATER 8
       OR file_name MATCHES "^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$")
        message(FATAL_ERROR "screentools_add_dos_program(${name}): a DOS program's name has 1-8 "
                            "letters, digits, \"_\" or \"-\" and is no device name (it becomes "
                            "NAME.COM)")
    endif()
    if(NOT dos_SOURCES)
        message(FATAL_ERROR "screentools_add_dos_program(${name}): no SOURCES")
    endif()
    if(NOT DEFINED dos_SIZE_LIMIT)
        set(dos_SIZE_LIMIT ${SCREENTOOLS_DOS_COM_LIMIT})
    endif()
    if(NOT dos_SIZE_LIMIT MATCHES "^[0-9]+$" OR dos_SIZE_LIMIT GREATER SCREENTOOLS_DOS_COM_LIMIT)
        message(FATAL_ERROR "screentools_add_dos_program(${name}): SIZE_LIMIT ${dos_SIZE_LIMIT}: a "
                            ".COM has at most ${SCREENTOOLS_DOS_COM_LIMIT} bytes (64 KiB less the "
                            "256-byte program segment prefix and the 8 KiB stack)")
    endif()
    if(NOT DEFINED dos_MIN_HEAP)
        set(dos_MIN_HEAP 0)
    endif()
    if(NOT dos_MIN_HEAP MATCHES "^[0-9]+$")
        message(FATAL_ERROR "screentools_add_dos_program(${name}): MIN_HEAP is a number of bytes")
    endif()
    foreach(file libscreentools-dos.a start.o trace.o cxxflags.txt program-cxxflags.txt ldflags.txt
                 com.ld link-com.sh check-com.sh check-options.sh include/screentools/textconsole.h)
        if(NOT EXISTS ${kit}/${file} AND NOT DEFINED SCREENTOOLS_DOS_KIT_TARGET)
            message(FATAL_ERROR "screentools_add_dos_program(${name}): the DOS kit at ${kit} has no "
                                "${file}")
        endif()
    endforeach()
    foreach(tool SCREENTOOLS_DOS_CXX SCREENTOOLS_DOS_LD SCREENTOOLS_DOS_OBJCOPY SCREENTOOLS_DOS_BASH)
        if(NOT ${tool})
            message(FATAL_ERROR "screentools_add_dos_program(${name}): ${tool} not found")
        endif()
    endforeach()

    # The kit's flags, one a line with "#" comments: the same list the kit was built with, then
    # those of a program's own sources.
    set(flags "")
    foreach(flags_file cxxflags.txt program-cxxflags.txt)
        file(STRINGS ${kit}/${flags_file} flag_lines)
        foreach(line ${flag_lines})
            string(REGEX REPLACE "#.*" "" line "${line}")
            string(STRIP "${line}" line)
            if(line)
                list(APPEND flags ${line})
            endif()
        endforeach()
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kit}/${flags_file})
    endforeach()
    set(includes -I${kit}/include)
    foreach(dir ${dos_INCLUDE_DIRECTORIES})
        get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND includes -I${dir})
    endforeach()

    set(out ${CMAKE_CURRENT_BINARY_DIR})
    set(objects_dir ${out}/${file_name}.dos)
    # Not every generator makes the folder of a custom command's output.
    file(MAKE_DIRECTORY ${objects_dir})
    set(objects "")
    foreach(source ${dos_SOURCES})
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${source})
        string(REGEX REPLACE "[/.:]" "_" object_name "${relative}")
        set(object ${objects_dir}/${object_name}.o)
        add_custom_command(OUTPUT ${object}
            BYPRODUCTS ${objects_dir}/${object_name}.su
            COMMAND ${SCREENTOOLS_DOS_BASH} ${kit}/check-options.sh ${kit}/cxxflags.txt
                    ${file_name}.COM ${dos_COMPILE_OPTIONS}
            COMMAND ${SCREENTOOLS_DOS_CXX} ${flags} -DSCREENTOOLS_DOS=1 ${dos_COMPILE_OPTIONS}
                    ${includes} -MD -MF ${object}.d -c ${source} -o ${object}
            DEPENDS ${source} ${kit}/cxxflags.txt ${kit}/program-cxxflags.txt ${kit}/check-options.sh
            DEPFILE ${object}.d
            COMMENT "Compiling ${relative} for DOS"
            VERBATIM COMMAND_EXPAND_LISTS)
        list(APPEND objects ${object})
    endforeach()

    set(trace "")
    if(dos_TRACE)
        set(trace ${kit}/trace.o)
    endif()
    set(com ${out}/${file_name}.COM)
    # The start-up object first; the trace before the library, whose own trace does nothing.
    add_custom_command(OUTPUT ${com}
        BYPRODUCTS ${out}/${file_name}.elf ${out}/${file_name}.map
        COMMAND ${CMAKE_COMMAND} -E env LD=${SCREENTOOLS_DOS_LD} OBJCOPY=${SCREENTOOLS_DOS_OBJCOPY}
                ${SCREENTOOLS_DOS_BASH} ${kit}/link-com.sh ${com} ${dos_SIZE_LIMIT} ${dos_MIN_HEAP}
                ${kit}/start.o ${objects} ${trace} ${kit}/libscreentools-dos.a
        DEPENDS ${objects} ${kit}/start.o ${trace} ${kit}/libscreentools-dos.a ${kit}/com.ld
                ${kit}/ldflags.txt ${kit}/link-com.sh ${kit}/check-com.sh
        COMMENT "Linking ${file_name}.COM"
        VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${com})
    set_target_properties(${name} PROPERTIES SCREENTOOLS_COM_FILE ${com})
    if(DEFINED SCREENTOOLS_DOS_KIT_TARGET)
        # The project's own build, where the kit is a target of the same build.
        add_dependencies(${name} ${SCREENTOOLS_DOS_KIT_TARGET})
    endif()
endfunction()
