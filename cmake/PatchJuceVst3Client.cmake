# JUCE 7.0.5's VST3 client, mended by a patch of ours (cmake/patches/juce-vst3-wrapper.patch):
# when a host chooses a program through the program-change parameter, the edit controller takes
# over the values the program loaded and asks the host to read all parameter values again, as
# VST3 prescribes. Without it a host could keep showing the values it had set before the change:
# on Linux, until a host has lent its run loop to an open editor, the framework treats the host's
# thread as foreign and announces the new values only with a later audio block.
# Debian's module stays as it is: the wrapper is copied into the build tree, its includes of the
# module's own helpers pointed back at Debian's module, patched there, and the VST3 wrapper target
# compiles the copy instead of the original.
option(CAVINDEL_PATCH_JUCE_VST3_CLIENT "Build the VST3 plug-in with the mended JUCE VST3 client" ON)

if(CAVINDEL_PATCH_JUCE_VST3_CLIENT)
    set(_cavindel_vst3_patch "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-wrapper.patch")
    set(_cavindel_vst3_original "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
    set(_cavindel_vst3_work "${CMAKE_BINARY_DIR}/juce-vst3-client/work")
    set(_cavindel_vst3_copy "${CMAKE_BINARY_DIR}/juce-vst3-client/juce_audio_plugin_client")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${_cavindel_vst3_patch}" "${_cavindel_vst3_original}")

    find_program(CAVINDEL_PATCH_PROGRAM patch REQUIRED)
    # Debian's file has Windows line ends and the patch has not: the copy is made with Unix ones.
    file(READ "${_cavindel_vst3_original}" _cavindel_vst3_text)
    string(REPLACE "\r\n" "\n" _cavindel_vst3_text "${_cavindel_vst3_text}")
    file(REMOVE_RECURSE "${_cavindel_vst3_work}")
    file(WRITE "${_cavindel_vst3_work}/VST3/juce_VST3_Wrapper.cpp" "${_cavindel_vst3_text}")
    execute_process(
        COMMAND "${CAVINDEL_PATCH_PROGRAM}" --batch --quiet -p1 -d "${_cavindel_vst3_work}" -i "${_cavindel_vst3_patch}"
        RESULT_VARIABLE _cavindel_vst3_result)
    if(NOT _cavindel_vst3_result EQUAL 0)
        message(FATAL_ERROR "The VST3 client patch does not apply to ${_cavindel_vst3_original}")
    endif()
    # The wrapper reaches the module's helpers by relative paths, which the copy lacks.
    file(READ "${_cavindel_vst3_work}/VST3/juce_VST3_Wrapper.cpp" _cavindel_vst3_text)
    string(REGEX REPLACE "#include \"\\.\\./utility/([A-Za-z_]+\\.h)\"" "#include <juce_audio_plugin_client/utility/\\1>"
        _cavindel_vst3_text "${_cavindel_vst3_text}")
    file(WRITE "${_cavindel_vst3_work}/VST3/juce_VST3_Wrapper.cpp" "${_cavindel_vst3_text}")
    # Copied only when changed, so that configuring again rebuilds nothing.
    file(MAKE_DIRECTORY "${_cavindel_vst3_copy}/VST3")
    file(WRITE "${_cavindel_vst3_work}/juce_audio_plugin_client_VST3.cpp" "#include \"VST3/juce_VST3_Wrapper.cpp\"\n")
    foreach(_cavindel_vst3_file juce_audio_plugin_client_VST3.cpp VST3/juce_VST3_Wrapper.cpp)
        file(COPY_FILE "${_cavindel_vst3_work}/${_cavindel_vst3_file}" "${_cavindel_vst3_copy}/${_cavindel_vst3_file}"
            ONLY_IF_DIFFERENT)
    endforeach()

    get_target_property(_cavindel_vst3_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(TRANSFORM _cavindel_vst3_sources REPLACE ".*/juce_audio_plugin_client_VST3\\.cpp$"
        "${_cavindel_vst3_copy}/juce_audio_plugin_client_VST3.cpp")
    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${_cavindel_vst3_sources})
endif()
