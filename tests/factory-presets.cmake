# The user-interface tests check the committed factory presets against the preset writer, and
# run the install script with the writer program.
if(TARGET cavindel_ui_tests AND TARGET cavindel_factory_presets_lib)
    target_link_libraries(cavindel_ui_tests PRIVATE cavindel_factory_presets_lib)
    target_compile_definitions(cavindel_ui_tests PRIVATE
        CAVINDEL_FACTORY_PRESETS_BINARY="$<TARGET_FILE:make-factory-presets>")
    add_dependencies(cavindel_ui_tests make-factory-presets)
endif()
