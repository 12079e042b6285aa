# The artwork tests run the generator itself, to see that it draws the same bytes every time.
if(TARGET cavindel_tools_tests)
    add_dependencies(cavindel_tools_tests cavindel-artwork)
    target_compile_definitions(cavindel_tools_tests PRIVATE
        CAVINDEL_ARTWORK_TOOL="$<TARGET_FILE:cavindel-artwork>"
        CAVINDEL_FONT_DIR="${CAVINDEL_FONT_DIR}")
endif()
