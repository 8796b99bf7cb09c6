# The installed toolkit package: libscreentools and libscreentools-platform, the public headers in
# include/screentools/ (consumers write <screentools/screentools.h> with include/ on their path),
# the CMake package (screentools::screentools, screentools::platform) with its version file, and
# a pkg-config file. All in the component "screentools".
include(CMakePackageConfigHelpers)

set(screentools_header_dir ${CMAKE_INSTALL_INCLUDEDIR}/screentools)
set(screentools_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/screentools)
# A library built with the sanitizers needs their runtime wherever it is linked.
set(screentools_extra_libs "")
if(DAXO_SANITIZE)
    target_link_options(screentools INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
    set(screentools_extra_libs " -fsanitize=address,undefined")
endif()

install(TARGETS screentools platform
    EXPORT screentoolsTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT screentools
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT screentools
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT screentools)

# The public surface (cmake/PublicHeaders.cmake), all in one folder so that the headers' quoted
# includes of each other resolve there.
install(FILES ${screentools_public_headers}
    DESTINATION ${screentools_header_dir} COMPONENT screentools)

install(EXPORT screentoolsTargets
    NAMESPACE screentools::
    DESTINATION ${screentools_package_dir}
    COMPONENT screentools)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/screentoolsConfig.cmake.in
    ${PROJECT_BINARY_DIR}/screentoolsConfig.cmake
    INSTALL_DESTINATION ${screentools_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/screentoolsConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/screentoolsConfig.cmake
    ${PROJECT_BINARY_DIR}/screentoolsConfigVersion.cmake
    DESTINATION ${screentools_package_dir}
    COMPONENT screentools)

# pkg-config: in the build folder and under most prefixes the prefix is found from where the .pc
# file lies, so the package may be installed (or unpacked) anywhere; installed under /usr or
# /usr/local it names that prefix plainly (cmake/InstallPkgConfigFile.cmake).
file(RELATIVE_PATH screentools_pc_to_prefix
    /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" screentools_pc_to_prefix "${screentools_pc_to_prefix}")
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_INCLUDEDIR})
    message(FATAL_ERROR "screentools.pc needs CMAKE_INSTALL_LIBDIR and CMAKE_INSTALL_INCLUDEDIR "
                        "relative to the prefix")
endif()
# The headers need C++17 or later. The exported targets ask for it through their compile feature
# (cxx_std_17); the pkg-config flags carry -std=c++17 for compilers whose default is older.
set(screentools_pc_prefix "\${pcfiledir}/${screentools_pc_to_prefix}")
set(screentools_pc_libs "${screentools_extra_libs}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/screentools.pc.in
    ${PROJECT_BINARY_DIR}/screentools.pc @ONLY)
install(CODE "set(screentools_pc_file \"${PROJECT_BINARY_DIR}/screentools.pc\")
set(screentools_pc_destination \"${CMAKE_INSTALL_LIBDIR}/pkgconfig\")"
    COMPONENT screentools)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallPkgConfigFile.cmake COMPONENT screentools)

install(FILES ${PROJECT_SOURCE_DIR}/docs/using-screentools.md ${PROJECT_SOURCE_DIR}/docs/library-abi.md
    ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DOCDIR}
    COMPONENT screentools)
