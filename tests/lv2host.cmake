# The LV2 bundle in a minimal host of our own built on Debian's lilv. The program links no
# framework code beyond juce_core (for the scratch folders), so that its lilv calls reach
# Debian's library rather than the copy the tools' JUCE carries for its own LV2 hosting.
pkg_check_modules(CAVINDEL_LILV lilv-0 sratom-0 sord-0 serd-0)

if(CAVINDEL_LILV_FOUND AND TARGET FondrelCavindel_LV2)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/lv2host/*.cpp)
    add_executable(cavindel_lv2host_tests ${sources})
    target_include_directories(cavindel_lv2host_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    cavindel_warnings(cavindel_lv2host_tests)
    # Debian's lilv and the libraries it calls come first on the link line, ahead of the
    # framework's archive, which holds functions of the same names.
    target_include_directories(cavindel_lv2host_tests SYSTEM PRIVATE ${CAVINDEL_LILV_INCLUDE_DIRS})
    target_link_libraries(cavindel_lv2host_tests PRIVATE
        ${CAVINDEL_LILV_LINK_LIBRARIES} cavindel_test_common GTest::gtest GTest::gtest_main)
    cavindel_link_tools_juce(cavindel_lv2host_tests)
    # Kept even though no object of ours calls them: lilv's own calls into sratom must find
    # Debian's library too.
    target_link_options(cavindel_lv2host_tests PRIVATE "LINKER:--no-as-needed")
    add_dependencies(cavindel_lv2host_tests FondrelCavindel_LV2)
    target_compile_definitions(cavindel_lv2host_tests PRIVATE
        CAVINDEL_LV2_URI="${CAVINDEL_LV2_URI}"
        CAVINDEL_VST3_BINARY_DIR="$<TARGET_FILE_DIR:FondrelCavindel_VST3>"
        CAVINDEL_LV2_BINARY_DIR="$<TARGET_FILE_DIR:FondrelCavindel_LV2>")
    gtest_discover_tests(cavindel_lv2host_tests
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 600)
endif()
