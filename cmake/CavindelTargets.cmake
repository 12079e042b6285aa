# Warnings for our own code only; JUCE's headers come in as system headers.
set(CAVINDEL_WARNINGS -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor)

function(cavindel_warnings target)
    target_compile_options(${target} PRIVATE ${CAVINDEL_WARNINGS})
endfunction()

# The product's identity, shared by the plug-in target and the code compiled for the tools.
# Our own URI and e-mail address, on a domain that can never belong to anybody (.invalid is
# reserved).
set(CAVINDEL_PRODUCT_NAME "Fondrel Cavindel")
set(CAVINDEL_COMPANY_NAME "Zemvia")
set(CAVINDEL_COMPANY_WEBSITE "https://zemvia.invalid")
set(CAVINDEL_COMPANY_EMAIL "support@zemvia.invalid")
set(CAVINDEL_LV2_URI "https://zemvia.invalid/plugins/fondrel-cavindel")
set(CAVINDEL_BUNDLE_ID "com.zemvia.fondrel.cavindel")

# cavindel_add_lower_floor(<name> <sources...>): a floor below the processor that needs no
# more of the framework than the settings both JUCE libraries share (engine/, product/). Its
# sources are compiled once, into the object library <name>; <name>_plugin and <name>_tools hold
# those objects and link cavindel_juce_plugin or cavindel_juce_tools, so every program states
# which framework it takes them from.
function(cavindel_add_lower_floor name)
    add_library(${name} OBJECT ${ARGN})
    target_link_libraries(${name} PUBLIC cavindel_juce_headers)
    cavindel_warnings(${name})
    # Inside the plug-in's shared libraries these symbols stay private to the binary.
    set_target_properties(${name} PROPERTIES
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
    foreach(configuration plugin tools)
        add_library(${name}_${configuration} STATIC $<TARGET_OBJECTS:${name}>)
        target_include_directories(${name}_${configuration}
            PUBLIC $<TARGET_PROPERTY:${name},INTERFACE_INCLUDE_DIRECTORIES>)
        target_link_libraries(${name}_${configuration} PUBLIC cavindel_juce_${configuration})
    endforeach()
endfunction()

# Links the tools' JUCE alone (headers, settings and library), for tools and test code that
# need the framework but none of the plug-in's code.
function(cavindel_link_tools_juce target)
    target_link_libraries(${target} PRIVATE cavindel_juce_tools)
endfunction()

# Links the processor and the lower floors, compiled against the tools' JUCE, without the
# editor: for programs that test the processor alone (a processor made there has no editor).
function(cavindel_link_tools_processor target)
    target_link_libraries(${target} PRIVATE cavindel_processor_tools)
endfunction()

# Links the plug-in's entry points (plugin/PluginEntryPoints.h) with the editor, the processor
# and every floor below, compiled against the tools' JUCE, which hosts plug-ins and reads FLAC:
# for programs other than the plug-in (the render tool, tests, benchmarks).
function(cavindel_link_tools_processor_and_editor target)
    target_link_libraries(${target} PRIVATE cavindel_plugin_entry_tools)
endfunction()
