# The DOS kit in the project's build and among the installed files (component "screentools"):
# LIBDIR/screentools/dos/ holds the library of the toolkit, the console and the DOS machine
# (built by platform/dos/dos.mk), the start-up and trace objects, the flags, the linker script
# and the link and gate scripts, the headers a DOS program may include, and the makefile
# fragment; LIBDIR/cmake/screentools/ScreentoolsDos.cmake gives screentools_add_dos_program to
# find_package(screentools). The build tree holds the same kit in dos-kit/, which the project's
# own DOS programs use.
#
# Builds only where the compiler is GNU on x86 (g++ -m16); elsewhere DAXO_DOS_KIT is off and the
# target screentools_dos_kit does nothing.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    set(dos_kit_default ON)
else()
    set(dos_kit_default OFF)
endif()
option(DAXO_DOS_KIT "Build and install the DOS kit (needs GNU C++ and binutils for x86)"
       ${dos_kit_default})
if(NOT DAXO_DOS_KIT)
    add_custom_target(screentools_dos_kit)
    return()
endif()

# pkg-config names the kit's folder (screentools.pc, made by cmake/ScreentoolsPackage.cmake).
set(screentools_pc_dos_kit "# The DOS kit (dos-programs.md).\ndoskitdir=\${libdir}/screentools/dos")

set(dos_source ${PROJECT_SOURCE_DIR}/platform/dos)
set(dos_kit_dir ${PROJECT_BINARY_DIR}/dos-kit)
set(dos_kit_install_dir ${CMAKE_INSTALL_LIBDIR}/screentools/dos)

# The compiled part, by the DOS build itself, so that its objects are those of DAXOINTR.COM.
find_program(DAXO_GNU_MAKE NAMES make gmake REQUIRED)
set(dos_kit_built ${dos_kit_dir}/libscreentools-dos.a ${dos_kit_dir}/start.o ${dos_kit_dir}/trace.o
    ${dos_kit_dir}/SCRDUMP.COM)
add_custom_target(screentools_dos_kit ALL
    COMMAND ${DAXO_GNU_MAKE} -s -f ${dos_source}/dos.mk ROOT=${PROJECT_SOURCE_DIR}
            OUT=${PROJECT_BINARY_DIR}/dos KIT=${dos_kit_dir} kit
    BYPRODUCTS ${dos_kit_built}
    COMMENT "Building the DOS kit's library"
    VERBATIM)

# The kit's own files, as they are installed.
set(dos_kit_files cxxflags.txt ldflags.txt com.ld kit/screentools-dos.mk kit/program-cxxflags.txt)
set(dos_kit_scripts link-com.sh check-com.sh check-options.sh)
foreach(file ${dos_kit_files} ${dos_kit_scripts})
    get_filename_component(name ${file} NAME)
    configure_file(${dos_source}/${file} ${dos_kit_dir}/${name} COPYONLY)
endforeach()

# The runner of DOS programs in DOSBox, which finds the kit's screen dump from its own folder:
# beside it in the build tree, the kit's folder from BINDIR when installed.
set(kit_from_here .)
configure_file(${dos_source}/runner/screentools-dos-run ${dos_kit_dir}/screentools-dos-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
file(RELATIVE_PATH kit_from_here ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${dos_kit_install_dir})
configure_file(${dos_source}/runner/screentools-dos-run ${dos_kit_dir}/installed/screentools-dos-run
               @ONLY)

# The headers of a DOS program: the public ones that hold on DOS (not the terminal's own, under
# platform/host/), runInTerminal for DOS, and in place of the terminal's others and of the C and
# C++ libraries' headers, one that refuses to build with the reason.
set(dos_kit_headers ${dos_source}/kit/terminal_program.h)
set(dos_kit_host_only "")
foreach(header ${screentools_public_headers})
    get_filename_component(name ${header} NAME)
    if(header MATCHES "/(platform/host|screentools/testing)/")
        if(NOT name STREQUAL "terminal_program.h")
            list(APPEND dos_kit_host_only ${name})
        endif()
    else()
        list(APPEND dos_kit_headers ${header})
    endif()
endforeach()
set(dos_kit_include_files "")
foreach(header ${dos_kit_headers})
    get_filename_component(name ${header} NAME)
    configure_file(${header} ${dos_kit_dir}/include/screentools/${name} COPYONLY)
    list(APPEND dos_kit_include_files ${dos_kit_dir}/include/screentools/${name})
endforeach()

set(dos_kit_guide "see dos-programs.md, \"What DOS does not have\"")
foreach(name ${dos_kit_host_only})
    list(APPEND dos_kit_include_files ${dos_kit_dir}/include/screentools/${name})
    file(CONFIGURE OUTPUT ${dos_kit_dir}/include/screentools/${name} CONTENT
"#error \"<screentools/${name}> belongs to the emulated PC of the terminal build; a DOS program \
runs on the real PC (${dos_kit_guide})\"\n")
endforeach()
# The C++ library's headers, and the C library's that are not the compiler's own (<stdint.h>,
# <stddef.h>, <stdarg.h>, <limits.h>, <stdbool.h>, <float.h> and <iso646.h> are, and stay).
set(dos_kit_cxx_library algorithm any array atomic bit bitset cassert cctype cerrno cfloat
    charconv chrono climits cmath complex concepts condition_variable cstdarg cstddef cstdint
    cstdio cstdlib cstring ctime deque exception filesystem format forward_list fstream functional
    future initializer_list iomanip ios iosfwd iostream istream iterator limits list locale map
    memory mutex new numeric optional ostream queue random ranges ratio regex set span sstream
    stack stdexcept string string_view system_error thread tuple type_traits typeinfo
    unordered_map unordered_set utility valarray variant vector)
set(dos_kit_c_library assert.h conio.h ctype.h dos.h errno.h fcntl.h locale.h malloc.h math.h
    setjmp.h signal.h stdio.h stdlib.h string.h strings.h time.h unistd.h wchar.h)
foreach(name ${dos_kit_cxx_library})
    list(APPEND dos_kit_include_files ${dos_kit_dir}/include/${name})
    file(CONFIGURE OUTPUT ${dos_kit_dir}/include/${name} CONTENT
"#error \"<${name}> is part of the C++ library, which a DOS program does not have: the toolkit's \
ByteString and fixed-width integers from <stdint.h> stand in (${dos_kit_guide})\"\n")
endforeach()
foreach(name ${dos_kit_c_library})
    list(APPEND dos_kit_include_files ${dos_kit_dir}/include/${name})
    file(CONFIGURE OUTPUT ${dos_kit_dir}/include/${name} CONTENT
"#error \"<${name}> is part of the C library, which a DOS program does not have: the console \
prints, reads keys and numbers and writes a file (${dos_kit_guide})\"\n")
endforeach()

# A header that has left the list leaves the kit too.
file(GLOB_RECURSE dos_kit_staged ${dos_kit_dir}/include/*)
list(REMOVE_ITEM dos_kit_staged ${dos_kit_include_files})
if(dos_kit_staged)
    file(REMOVE ${dos_kit_staged})
endif()

install(FILES ${dos_kit_built} ${dos_kit_dir}/cxxflags.txt ${dos_kit_dir}/ldflags.txt
        ${dos_kit_dir}/com.ld ${dos_kit_dir}/screentools-dos.mk ${dos_kit_dir}/program-cxxflags.txt
    DESTINATION ${dos_kit_install_dir} COMPONENT screentools)
install(PROGRAMS ${dos_kit_dir}/link-com.sh ${dos_kit_dir}/check-com.sh ${dos_kit_dir}/check-options.sh
    DESTINATION ${dos_kit_install_dir} COMPONENT screentools)
install(PROGRAMS ${dos_kit_dir}/installed/screentools-dos-run
    DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT screentools)
install(FILES ${dos_source}/runner/screentools-dos-run.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT screentools)
install(DIRECTORY ${dos_kit_dir}/include
    DESTINATION ${dos_kit_install_dir} COMPONENT screentools)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/ScreentoolsDos.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/screentools COMPONENT screentools)
install(FILES ${PROJECT_SOURCE_DIR}/docs/dos-programs.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT screentools)

# The project's own DOS programs use the kit of the build tree.
set(SCREENTOOLS_DOS_KIT_DIR ${dos_kit_dir})
set(SCREENTOOLS_DOS_KIT_TARGET screentools_dos_kit)
include(ScreentoolsDos)
