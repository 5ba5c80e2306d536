# Module resources: asset files compiled into the module that owns them, found at run time by name
# and type through ResourceFile (files/include/ModuleResources.h).

set(SOLVANE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)

# solvane_embed_resources(TARGET RESOURCES NAME TYPE FILE [NAME TYPE FILE ...]): compiles each FILE
# into TARGET under NAME and TYPE ("IDR_LIGHTCOB" "COB" light.cob is opened as "IDR_LIGHTCOB\nCOB").
# One call per target. The table is regenerated whenever a file changes; files may themselves be
# outputs of custom commands of the same folder.
function(solvane_embed_resources target)
    cmake_parse_arguments(ARG "" "" "RESOURCES" ${ARGN})
    list(LENGTH ARG_RESOURCES length)
    math(EXPR remainder "${length} % 3")
    if(length EQUAL 0 OR NOT remainder EQUAL 0)
        message(FATAL_ERROR "solvane_embed_resources(${target}): RESOURCES takes NAME TYPE FILE triples")
    endif()
    get_target_property(embedded ${target} SOLVANE_EMBEDDED_RESOURCES)
    if(embedded)
        message(FATAL_ERROR "solvane_embed_resources(${target}): one call per target")
    endif()
    set_target_properties(${target} PROPERTIES SOLVANE_EMBEDDED_RESOURCES ON)

    set(entries "")
    set(files "")
    while(ARG_RESOURCES)
        list(POP_FRONT ARG_RESOURCES name type file)
        foreach(word IN ITEMS "${name}" "${type}")
            if(NOT word MATCHES "^[A-Za-z0-9_.-]+$")
                message(FATAL_ERROR "solvane_embed_resources(${target}): '${word}' is not a resource name or type")
            endif()
        endforeach()
        cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
        string(APPEND entries "${name}\n${type}\n${file}\n")
        list(APPEND files ${file})
    endwhile()

    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.txt)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    file(GENERATE OUTPUT ${manifest} CONTENT "${entries}")
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DOUTPUT=${output} -P ${SOLVANE_EMBED_SCRIPT}
        DEPENDS ${files} ${manifest} ${SOLVANE_EMBED_SCRIPT}
        COMMENT "Embedding the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:TarnFiles,INTERFACE_INCLUDE_DIRECTORIES>)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
        # dlsym on the program finds only what its dynamic symbol table holds.
        target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=TarnModuleResources")
    endif()
endfunction()
