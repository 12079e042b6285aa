# The user-interface tests check the committed factory presets against the preset writer.
if(TARGET cavindel_ui_tests AND TARGET cavindel_factory_presets_lib)
    target_link_libraries(cavindel_ui_tests PRIVATE cavindel_factory_presets_lib)
endif()
