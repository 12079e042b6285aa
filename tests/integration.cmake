# The integration tests load the built VST3 and LV2 bundles, so those are built first and their
# folders handed over as compile definitions.
if(TARGET cavindel_integration_tests AND TARGET FondrelCavindel_VST3 AND TARGET FondrelCavindel_LV2)
    add_dependencies(cavindel_integration_tests FondrelCavindel_VST3 FondrelCavindel_LV2)
    target_compile_definitions(cavindel_integration_tests PRIVATE
        CAVINDEL_VST3_BINARY_DIR="$<TARGET_FILE_DIR:FondrelCavindel_VST3>"
        CAVINDEL_LV2_BINARY_DIR="$<TARGET_FILE_DIR:FondrelCavindel_LV2>")
endif()
