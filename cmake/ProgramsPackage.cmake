# The programs as installed (component "programs"): daxointr, pcsim and screendemo in bin/ with
# their manual pages, and the Debian package of everything `cmake --install` installs
# (`make package`, or cpack in the build folder).
install(TARGETS daxointr pcsim screendemo
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
# Every manual page in man/, whichever programs have one yet.
file(GLOB daxo_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
install(FILES ${daxo_man_pages}
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME daxo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "DAXO maintainers <maintainers@daxo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "DAXO start-up intro and the screentools text-screen toolkit")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The DAXO start-up intro (daxointr) names the display adapter, offers a colour\n\
setup dialogue on F1 and shows a loading banner, on an emulated PC in the terminal.\n\
Also pcsim, the intro on a scripted emulated PC, screendemo, a demonstration of\n\
the toolkit, and the screentools library with its headers, CMake package and\n\
pkg-config file.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The shared libraries the programs need, as dpkg-shlibdeps finds them. Recommended: the
# terminfo development files for building on the toolkit (a static one links terminfo in), and
# the console fonts that pcsim draws its pictures with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libncurses-dev, console-data")
set(CPACK_STRIP_FILES ON)
include(CPack)
