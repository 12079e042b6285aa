# The real-time test program: the built bundles (and the processor) played on an audio thread
# whose heap and mutex calls this program counts with its own malloc family and mutex functions.
# Those must be exported, so that the C library and the plug-ins the program loads call them.
# No display: with DISPLAY unset the framework would connect to ":0", whatever server happens to
# run there (and end the program when that server goes away); this program needs none.
cavindel_add_test_suite(realtime ENVIRONMENT_MODIFICATION "DISPLAY=set:none")
if(TARGET cavindel_realtime_tests AND TARGET FondrelCavindel_VST3 AND TARGET FondrelCavindel_LV2)
    add_dependencies(cavindel_realtime_tests FondrelCavindel_VST3 FondrelCavindel_LV2)
    target_sources(cavindel_realtime_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/common/gui/JuceTestEnvironment.cpp)
    target_compile_definitions(cavindel_realtime_tests PRIVATE
        CAVINDEL_VST3_BINARY_DIR="$<TARGET_FILE_DIR:FondrelCavindel_VST3>"
        CAVINDEL_LV2_BINARY_DIR="$<TARGET_FILE_DIR:FondrelCavindel_LV2>")
    set(CAVINDEL_PROBED_FUNCTIONS malloc calloc realloc free memalign aligned_alloc posix_memalign
        pthread_mutex_lock pthread_mutex_unlock)
    list(TRANSFORM CAVINDEL_PROBED_FUNCTIONS PREPEND "LINKER:--export-dynamic-symbol=")
    target_link_options(cavindel_realtime_tests PRIVATE ${CAVINDEL_PROBED_FUNCTIONS})
    target_link_libraries(cavindel_realtime_tests PRIVATE ${CMAKE_DL_LIBS})
endif()
