# What a shared library of the toolkit exports: only the routines, classes and data that the
# installed headers mark with SCREENTOOLS_API (platform/screentools_api.h). The sources are
# compiled with everything else hidden, and the linker keeps the C++ runtime's template code that
# a library instantiates inside it (cmake/screentools_exports.map). The ABI check
# (tests/packaging/library_abi_test.sh) and debian/libscreentools1.symbols watch the result.
set(screentools_exports_map ${CMAKE_CURRENT_LIST_DIR}/screentools_exports.map)

function(screentools_export_only_api target)
    # --no-undefined: a routine that the library calls in the other one but that one keeps
    # hidden fails the library's own link, not a user's.
    target_link_options(${target} PRIVATE "LINKER:--version-script=${screentools_exports_map}"
                        "LINKER:--no-undefined")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${screentools_exports_map})
endfunction()
