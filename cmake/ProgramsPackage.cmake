# The programs as installed (component "programs"): daxointr, pcsim and screendemo in bin/ with
# their manual pages and the licence. The Debian packages are built from debian/ (make package).
install(TARGETS daxointr pcsim screendemo
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
# Every manual page in man/, whichever programs have one yet.
file(GLOB daxo_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
install(FILES ${daxo_man_pages}
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
