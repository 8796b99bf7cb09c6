# Finds the terminfo library (ncurses' libtinfo) and its <term.h>.
#
# Imported target: Terminfo::Terminfo
# Result variables: Terminfo_FOUND, Terminfo_INCLUDE_DIRS, Terminfo_LIBRARIES, Terminfo_VERSION
# Cache variables: Terminfo_INCLUDE_DIR, Terminfo_LIBRARY
#
# pkg-config's tinfo module, where there is one, only gives the places to look first.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(PC_Terminfo QUIET tinfo)
endif()

find_path(Terminfo_INCLUDE_DIR NAMES term.h HINTS ${PC_Terminfo_INCLUDE_DIRS}
    PATH_SUFFIXES ncurses)
find_library(Terminfo_LIBRARY NAMES tinfo tinfow HINTS ${PC_Terminfo_LIBRARY_DIRS})
set(Terminfo_VERSION ${PC_Terminfo_VERSION})

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Terminfo
    REQUIRED_VARS Terminfo_LIBRARY Terminfo_INCLUDE_DIR
    VERSION_VAR Terminfo_VERSION)
mark_as_advanced(Terminfo_INCLUDE_DIR Terminfo_LIBRARY)

if(Terminfo_FOUND)
    set(Terminfo_INCLUDE_DIRS ${Terminfo_INCLUDE_DIR})
    set(Terminfo_LIBRARIES ${Terminfo_LIBRARY})
    if(NOT TARGET Terminfo::Terminfo)
        add_library(Terminfo::Terminfo UNKNOWN IMPORTED)
        set_target_properties(Terminfo::Terminfo PROPERTIES
            IMPORTED_LOCATION ${Terminfo_LIBRARY}
            INTERFACE_INCLUDE_DIRECTORIES ${Terminfo_INCLUDE_DIR})
    endif()
endif()
