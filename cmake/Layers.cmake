# The layers as layers.txt describes them, for the build named BUILD (native or web): for each
# layer of that build, an interface target NAME_interface with the layer's include folders (its
# folder, and its internal/ folder of headers that are no part of the public surface) and those
# of the layers below it, and an object library layer_NAME of the folder's sources
# compiled seeing only those (position-independent, so that they may go into a shared library).
function(daxo_add_layers build)
    file(STRINGS ${PROJECT_SOURCE_DIR}/layers.txt lines REGEX "^[a-z]")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/layers.txt)
    foreach(line ${lines})
        string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
        list(GET fields 0 name)
        list(GET fields 1 folder)
        list(GET fields 2 builds)
        set(below ${fields})
        list(REMOVE_AT below 0 1 2)
        string(REPLACE "," ";" builds "${builds}")
        if(NOT build IN_LIST builds)
            continue()
        endif()
        add_library(${name}_interface INTERFACE)
        target_include_directories(${name}_interface INTERFACE ${PROJECT_SOURCE_DIR}/${folder})
        # The layer's own headers that are no part of its public surface.
        if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/internal)
            target_include_directories(${name}_interface INTERFACE
                                       ${PROJECT_SOURCE_DIR}/${folder}/internal)
        endif()
        target_compile_features(${name}_interface INTERFACE cxx_std_17)
        foreach(lower ${below})
            target_link_libraries(${name}_interface INTERFACE ${lower}_interface)
        endforeach()
        file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
        add_library(layer_${name} OBJECT ${sources})
        target_link_libraries(layer_${name} PRIVATE ${name}_interface)
        set_target_properties(layer_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        # A shared library exports only what the installed headers mark with SCREENTOOLS_API
        # (cmake/LibraryExports.cmake); static, everything stays as it always was.
        if(BUILD_SHARED_LIBS)
            set_target_properties(layer_${name} PROPERTIES
                CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
        endif()
    endforeach()
endfunction()

# daxo_layer_files(SOURCES FOLDERS LAYER...): the sources of the layers named and their folders
# (absolute paths), e.g. for a kit that ships them.
function(daxo_layer_files sources_variable folders_variable)
    file(STRINGS ${PROJECT_SOURCE_DIR}/layers.txt lines REGEX "^[a-z]")
    set(sources "")
    set(folders "")
    foreach(line ${lines})
        string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
        list(GET fields 0 name)
        list(GET fields 1 folder)
        if(name IN_LIST ARGN)
            file(GLOB layer_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
            list(APPEND sources ${layer_sources})
            list(APPEND folders ${PROJECT_SOURCE_DIR}/${folder})
            if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/internal)
                list(APPEND folders ${PROJECT_SOURCE_DIR}/${folder}/internal)
            endif()
        endif()
    endforeach()
    set(${sources_variable} ${sources} PARENT_SCOPE)
    set(${folders_variable} ${folders} PARENT_SCOPE)
endfunction()
