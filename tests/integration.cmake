# The integration tests load the built VST3 and LV2 bundles, so those are built first and their
# folders handed over as compile definitions.
if(TARGET cavindel_integration_tests AND TARGET FondrelCavindel_VST3 AND TARGET FondrelCavindel_LV2)
    add_dependencies(cavindel_integration_tests FondrelCavindel_VST3 FondrelCavindel_LV2)
    target_compile_definitions(cavindel_integration_tests PRIVATE
        CAVINDEL_VST3_BINARY_DIR="$<TARGET_FILE_DIR:FondrelCavindel_VST3>"
        CAVINDEL_LV2_BINARY_DIR="$<TARGET_FILE_DIR:FondrelCavindel_LV2>")
endif()

# The Standalone app's window test starts the built program and keeps its screenshot.
if(TARGET cavindel_integration_tests AND TARGET FondrelCavindel_Standalone)
    add_dependencies(cavindel_integration_tests FondrelCavindel_Standalone)
    target_compile_definitions(cavindel_integration_tests PRIVATE
        CAVINDEL_STANDALONE_BINARY="$<TARGET_FILE:FondrelCavindel_Standalone>"
        CAVINDEL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
endif()
