# The render tool's tests drive its classes directly and run the built program.
if(TARGET cavindel_tools_tests AND TARGET cavindel-render)
    target_link_libraries(cavindel_tools_tests PRIVATE cavindel_render_lib)
    target_compile_definitions(cavindel_tools_tests PRIVATE
        CAVINDEL_RENDER_BINARY="$<TARGET_FILE:cavindel-render>")
    add_dependencies(cavindel_tools_tests cavindel-render)
endif()
