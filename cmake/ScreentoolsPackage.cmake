# The installed toolkit package: libscreentools and libscreentools-platform, the public headers in
# include/screentools/ (consumers write <screentools/screentools.h> with include/ on their path),
# the CMake package (screentools::screentools, screentools::platform) with its version file and
# the terminfo find module it depends on, and a pkg-config file. All in the component
# "screentools".
include(CMakePackageConfigHelpers)

set(screentools_header_dir ${CMAKE_INSTALL_INCLUDEDIR}/screentools)
set(screentools_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/screentools)
get_target_property(screentools_library_type screentools TYPE)
if(screentools_library_type STREQUAL "STATIC_LIBRARY")
    set(SCREENTOOLS_STATIC ON)
else()
    set(SCREENTOOLS_STATIC OFF)
endif()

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
    ${PROJECT_SOURCE_DIR}/cmake/FindTerminfo.cmake
    DESTINATION ${screentools_package_dir}
    COMPONENT screentools)

# pkg-config: the prefix is found from where the .pc file lies, so the package may be installed
# (or unpacked) under any prefix. A static toolkit brings terminfo to every link; a shared one
# carries it itself.
file(RELATIVE_PATH screentools_pc_to_prefix
    /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_INCLUDEDIR})
    message(FATAL_ERROR "screentools.pc needs CMAKE_INSTALL_LIBDIR and CMAKE_INSTALL_INCLUDEDIR "
                        "relative to the prefix")
endif()
if(SCREENTOOLS_STATIC)
    set(screentools_pc_libs "-ltinfo${screentools_extra_libs}")
    set(screentools_pc_libs_private "")
else()
    set(screentools_pc_libs "${screentools_extra_libs}")
    set(screentools_pc_libs_private "-ltinfo")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/screentools.pc.in
    ${PROJECT_BINARY_DIR}/screentools.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/screentools.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT screentools)

install(FILES ${PROJECT_SOURCE_DIR}/docs/using-screentools.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR}
    COMPONENT screentools)
