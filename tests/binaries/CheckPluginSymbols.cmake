# Checks a built plug-in binary for code that belongs to hosts and tools, not to a plug-in.
# Usage: cmake -Dnm=<nm> -Dbinary=<shared library> -P CheckPluginSymbols.cmake
cmake_minimum_required(VERSION 3.22)

function(cavindel_symbols out)
    execute_process(COMMAND ${nm} -C --defined-only ${ARGN} "${binary}"
        OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${nm} failed on ${binary}: ${errors}")
    endif()
    set(${out} "${symbols}" PARENT_SCOPE)
endfunction()

cavindel_symbols(exported -D)
cavindel_symbols(all)

# Without a symbol table the checks below would pass on nothing.
if(NOT all MATCHES "juce::AudioProcessor::")
    message(FATAL_ERROR "${binary} has no symbol table to check (stripped?)")
endif()

# No framework class leaves the library (the standard library's own templates may, whatever
# they are instantiated with).
string(REGEX MATCHALL "[^\n]* . (typeinfo for |typeinfo name for |vtable for )?juce::[^\n]*"
    exportedFramework "${exported}")
if(exportedFramework)
    string(REPLACE ";" "\n" exportedFramework "${exportedFramework}")
    message(FATAL_ERROR "${binary} exports framework symbols:\n${exportedFramework}")
endif()

# No plug-in hosting (the framework's VST3 and LV2 hosts, lilv) and no modal loops.
set(forbidden
    "juce::VST3PluginFormat::"
    "juce::LV2PluginFormat::"
    "juce::VST3PluginInstance"
    "lilv_world_new"
    "juce::MessageManager::runDispatchLoopUntil"
    "juce::Component::runModalLoop"
    "juce::FlacAudioFormat::")
foreach(pattern IN LISTS forbidden)
    string(FIND "${all}" "${pattern}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "${binary} contains ${pattern}")
    endif()
endforeach()
