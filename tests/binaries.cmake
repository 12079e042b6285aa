# Checks on what the build produces rather than on behaviour: the plug-in binaries carry no
# hosting code and no modal loops, the LV2 bundle names its maker properly, and the engine links
# without the processor or the plug-in target.

# The engine with a JUCE library and nothing else of ours.
add_executable(cavindel_engine_link_check ${CMAKE_CURRENT_SOURCE_DIR}/binaries/EngineLinkCheck.cpp)
target_link_libraries(cavindel_engine_link_check PRIVATE cavindel_engine_plugin)
cavindel_warnings(cavindel_engine_link_check)
add_test(NAME Build.EngineLinksOnItsOwn COMMAND cavindel_engine_link_check)

if(TARGET FondrelCavindel_VST3 AND TARGET FondrelCavindel_LV2)
    foreach(format VST3 LV2)
        add_test(NAME Build.${format}BinaryHasNoHostingCodeOrModalLoops
            COMMAND ${CMAKE_COMMAND} -Dnm=${CMAKE_NM} "-Dbinary=$<TARGET_FILE:FondrelCavindel_${format}>"
                -P ${CMAKE_CURRENT_SOURCE_DIR}/binaries/CheckPluginSymbols.cmake)
    endforeach()

    find_program(CAVINDEL_LV2INFO lv2info)
    if(CAVINDEL_LV2INFO)
        add_test(NAME Build.Lv2BundleNamesItsMakersMailAddress
            COMMAND ${CMAKE_COMMAND} -Dlv2info=${CAVINDEL_LV2INFO}
                "-Dfolder=$<TARGET_FILE_DIR:FondrelCavindel_LV2>/.." "-Duri=${CAVINDEL_LV2_URI}"
                "-Demail=${CAVINDEL_COMPANY_EMAIL}"
                -P ${CMAKE_CURRENT_SOURCE_DIR}/binaries/CheckLv2Maker.cmake)
    endif()
endif()
