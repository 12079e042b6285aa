# Warnings for our own code only; JUCE's headers come in as system headers.
set(CAVINDEL_WARNINGS -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor)

function(cavindel_warnings target)
    target_compile_options(${target} PRIVATE ${CAVINDEL_WARNINGS})
endfunction()

# JUCE's module code is compiled exactly once, inside the plug-in's shared-code library
# (the target FondrelCavindel). Every other target that needs the framework (the engine,
# tools, tests, benchmarks) borrows its include paths and definitions and links it, instead of
# compiling the modules again.
function(cavindel_use_juce target)
    target_include_directories(${target} SYSTEM PRIVATE
        $<TARGET_PROPERTY:FondrelCavindel,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:FondrelCavindel,COMPILE_DEFINITIONS>)
endfunction()

function(cavindel_link_juce target)
    cavindel_use_juce(${target})
    target_link_libraries(${target} PRIVATE FondrelCavindel cavindel_engine FondrelCavindel)
endfunction()
