# Installs the build's screentools.pc (screentools_pc_file) into screentools_pc_destination under
# the install prefix. Its prefix line finds the prefix from the file's own place; under /usr or
# /usr/local, which pkg-config searches anyway, it names the prefix instead, so that the flags it
# gives are plain paths (-I/usr/include rather than -I/usr/lib/pkgconfig/../../include).
set(_screentools_pc "${screentools_pc_file}")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
    file(READ "${screentools_pc_file}" _screentools_pc_text)
    string(REGEX REPLACE "(^|\n)prefix=[^\n]*" "\\1prefix=${CMAKE_INSTALL_PREFIX}"
        _screentools_pc_text "${_screentools_pc_text}")
    get_filename_component(_screentools_pc_dir "${screentools_pc_file}" DIRECTORY)
    set(_screentools_pc "${_screentools_pc_dir}/system-prefix/screentools.pc")
    file(WRITE "${_screentools_pc}" "${_screentools_pc_text}")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${screentools_pc_destination}" TYPE FILE
    FILES "${_screentools_pc}")
