# The Standalone app's window content (the editor with the notice strip above it) is painted by
# the interface tests on its own, without the app's device handling around it; its settings file
# is opened there too.
if(TARGET cavindel_ui_tests)
    target_sources(cavindel_ui_tests PRIVATE
        ${PROJECT_SOURCE_DIR}/plugin/standalone/StandaloneContent.cpp
        ${PROJECT_SOURCE_DIR}/plugin/standalone/ScreenBoundConstrainer.cpp
        ${PROJECT_SOURCE_DIR}/plugin/standalone/StandaloneSettingsFile.cpp
        ${PROJECT_SOURCE_DIR}/plugin/standalone/StandaloneSettingsStore.cpp)
endif()
