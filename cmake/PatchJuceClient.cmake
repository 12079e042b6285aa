# Builds one of JUCE 7.0.5's plug-in clients from a copy mended by a patch of ours. Debian's
# module stays as it is: the client's source is copied into the build tree with Unix line ends
# (Debian's files have Windows ones and our patches have not), patched there, its includes of the
# module's own helpers pointed back at Debian's module, and the client's wrapper target compiles
# the copy instead of the original.
#
#   cavindel_patch_juce_client(<format folder> <source file> <patch> <wrapper target>
#                              [HEADERS <module header>...])
#
# for example cavindel_patch_juce_client(LV2 juce_LV2_Client.cpp juce-lv2-client.patch
# juce_audio_plugin_client_LV2). HEADERS names headers of other modules, by their path under the
# modules folder, that the client includes and the patch mends as well: each is copied next to
# the client's source (so the patch names it as <format folder>/<file>), and the client includes
# that copy instead of the module's. Configuring fails when the patch does not apply or the
# client does not include a header named.
find_program(CAVINDEL_PATCH_PROGRAM patch REQUIRED)

function(cavindel_patch_juce_client format source patchName wrapperTarget)
    cmake_parse_arguments(PARSE_ARGV 4 arg "" "" HEADERS)
    string(TOLOWER "${format}" lowerFormat)
    set(patch "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/patches/${patchName}")
    set(original "${JUCE_MODULES_DIR}/juce_audio_plugin_client/${format}/${source}")
    set(work "${CMAKE_BINARY_DIR}/juce-${lowerFormat}-client/work")
    set(copy "${CMAKE_BINARY_DIR}/juce-${lowerFormat}-client/juce_audio_plugin_client")
    set(unity "juce_audio_plugin_client_${format}.cpp")
    list(TRANSFORM arg_HEADERS PREPEND "${JUCE_MODULES_DIR}/" OUTPUT_VARIABLE headerOriginals)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch}" "${original}" ${headerOriginals})

    file(REMOVE_RECURSE "${work}")
    set(copied "${unity}")
    foreach(file IN ITEMS "${original}" LISTS headerOriginals)
        get_filename_component(name "${file}" NAME)
        file(READ "${file}" text)
        string(REPLACE "\r\n" "\n" text "${text}")
        file(WRITE "${work}/${format}/${name}" "${text}")
        list(APPEND copied "${format}/${name}")
    endforeach()
    execute_process(COMMAND "${CAVINDEL_PATCH_PROGRAM}" --batch --quiet -p1 -d "${work}" -i "${patch}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The ${format} client patch does not apply to ${original} ${headerOriginals}")
    endif()

    # The client reaches the module's helpers by relative paths, which the copy lacks.
    file(READ "${work}/${format}/${source}" text)
    string(REGEX REPLACE "#include \"\\.\\./utility/([A-Za-z_]+\\.h)\""
        "#include <juce_audio_plugin_client/utility/\\1>" text "${text}")
    # The mended headers: the copies next to the source, never the module's own. A header the
    # source stopped including would leave the mend out unseen, so that fails too.
    foreach(header IN LISTS arg_HEADERS)
        get_filename_component(name "${header}" NAME)
        string(FIND "${text}" "#include <${header}>" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "The ${format} client does not include <${header}>")
        endif()
        string(REPLACE "#include <${header}>" "#include \"${name}\"" text "${text}")
    endforeach()
    file(WRITE "${work}/${format}/${source}" "${text}")
    file(WRITE "${work}/${unity}" "#include \"${format}/${source}\"\n")

    # Copied only when changed, so that configuring again rebuilds nothing.
    file(MAKE_DIRECTORY "${copy}/${format}")
    foreach(file IN LISTS copied)
        file(COPY_FILE "${work}/${file}" "${copy}/${file}" ONLY_IF_DIFFERENT)
    endforeach()

    get_target_property(sources ${wrapperTarget} INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE ".*/${unity}$" "${copy}/${unity}")
    set_property(TARGET ${wrapperTarget} PROPERTY INTERFACE_SOURCES ${sources})
endfunction()
