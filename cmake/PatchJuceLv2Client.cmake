# JUCE 7.0.5's LV2 client, mended by a patch of ours (cmake/patches/juce-lv2-client.patch):
#   - it tells the host every parameter's value after activation, after a state restore or a
#     program change, and in answer to a patch:Get (for one property or for all), where the
#     framework sends a value only when it changes, so hosts showed 0 for all of them;
#   - it reads patch:Set and patch:Get sent as blank objects as well as plain ones;
#   - it tells the host that the plug-in's state changed (state:StateChanged) at the end of every
#     edit gesture and on a program change the editor announces (a preset loaded, an A/B switch),
#     where the framework does so only for changes outside the parameters, so a host such as
#     Ardour did not mark its session modified after an edit made in our editor;
#   - it accepts the block lengths as an atom:Int of 4 or 8 bytes or an atom:Long, where the
#     framework refused to instantiate for Audacity's 8-byte atom:Int.
# Debian's module stays as it is: the client source is copied into the build tree, patched there,
# and the LV2 wrapper target compiles the copy instead of the original.
option(CAVINDEL_PATCH_JUCE_LV2_CLIENT "Build the LV2 plug-in with the mended JUCE LV2 client" ON)

if(CAVINDEL_PATCH_JUCE_LV2_CLIENT)
    set(_cavindel_lv2_patch "${CMAKE_CURRENT_LIST_DIR}/patches/juce-lv2-client.patch")
    set(_cavindel_lv2_original "${JUCE_MODULES_DIR}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp")
    set(_cavindel_lv2_work "${CMAKE_BINARY_DIR}/juce-lv2-client/work")
    set(_cavindel_lv2_copy "${CMAKE_BINARY_DIR}/juce-lv2-client/juce_audio_plugin_client")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${_cavindel_lv2_patch}" "${_cavindel_lv2_original}")

    find_program(CAVINDEL_PATCH_PROGRAM patch REQUIRED)
    # Debian's file has Windows line ends and the patch has not: the copy is made with Unix ones.
    file(READ "${_cavindel_lv2_original}" _cavindel_lv2_text)
    string(REPLACE "\r\n" "\n" _cavindel_lv2_text "${_cavindel_lv2_text}")
    file(REMOVE_RECURSE "${_cavindel_lv2_work}")
    file(WRITE "${_cavindel_lv2_work}/LV2/juce_LV2_Client.cpp" "${_cavindel_lv2_text}")
    execute_process(
        COMMAND "${CAVINDEL_PATCH_PROGRAM}" --batch --quiet -p1 -d "${_cavindel_lv2_work}" -i "${_cavindel_lv2_patch}"
        RESULT_VARIABLE _cavindel_lv2_result)
    if(NOT _cavindel_lv2_result EQUAL 0)
        message(FATAL_ERROR "The LV2 client patch does not apply to ${_cavindel_lv2_original}")
    endif()
    # Copied only when changed, so that configuring again rebuilds nothing.
    file(MAKE_DIRECTORY "${_cavindel_lv2_copy}/LV2")
    file(WRITE "${_cavindel_lv2_work}/juce_audio_plugin_client_LV2.cpp" "#include \"LV2/juce_LV2_Client.cpp\"\n")
    foreach(_cavindel_lv2_file juce_audio_plugin_client_LV2.cpp LV2/juce_LV2_Client.cpp)
        file(COPY_FILE "${_cavindel_lv2_work}/${_cavindel_lv2_file}" "${_cavindel_lv2_copy}/${_cavindel_lv2_file}"
            ONLY_IF_DIFFERENT)
    endforeach()

    get_target_property(_cavindel_lv2_sources juce_audio_plugin_client_LV2 INTERFACE_SOURCES)
    list(TRANSFORM _cavindel_lv2_sources REPLACE ".*/juce_audio_plugin_client_LV2\\.cpp$"
        "${_cavindel_lv2_copy}/juce_audio_plugin_client_LV2.cpp")
    set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES ${_cavindel_lv2_sources})
endif()
