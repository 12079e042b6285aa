# Run after the framework's helper has written the LV2 bundle's Turtle files: it describes every
# effect as a plain lv2:Plugin, so the plug-in's class is added for hosts that sort by it.
# Usage: cmake -Dbundle=<path to the .lv2 folder> -P MarkLv2Modulator.cmake
foreach(name dsp.ttl manifest.ttl)
    set(file "${bundle}/${name}")
    if(EXISTS "${file}")
        file(READ "${file}" text)
        string(REPLACE "\ta lv2:Plugin ;" "\ta lv2:Plugin , lv2:ModulatorPlugin ;" text "${text}")
        file(WRITE "${file}" "${text}")
    endif()
endforeach()
