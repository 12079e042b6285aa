# JUCE compiled as static libraries of our own, in two configurations, instead of inside the
# plug-in's shared-code target:
#
#   cavindel_juce_plugin  what the shipped plug-in links: no plug-in hosting, no modal loops, no
#                         audio-file codecs beyond the built-in WAV and AIFF readers.
#   cavindel_juce_tools   what the render tool, the tests and the benchmarks link: VST3 and LV2
#                         hosting, modal loops, and FLAC through the system's libFLAC.
#
# Each library compiles the module sources privately and re-exports their include paths and
# definitions, so that every target linking it sees the framework's headers exactly as the
# modules were compiled. A program links one of the two, never both.

find_package(PkgConfig REQUIRED)
pkg_check_modules(CAVINDEL_FLAC REQUIRED IMPORTED_TARGET flac)

include(${CMAKE_CURRENT_LIST_DIR}/PatchJuceClient.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PatchJuceLv2Client.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PatchJuceVst3Client.cmake)

# The module headers and the settings both configurations share. The engine compiles against
# these alone; it needs nothing from the framework beyond juce_core and juce_events.
add_library(cavindel_juce_headers INTERFACE)
target_include_directories(cavindel_juce_headers SYSTEM INTERFACE ${JUCE_MODULES_DIR})
target_compile_definitions(cavindel_juce_headers INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_OGGVORBIS=0
    # Debian's JUCE leaves out its bundled FLAC sources; where FLAC is wanted, the system's
    # libFLAC serves.
    JUCE_INCLUDE_FLAC_CODE=0)

# cavindel_add_juce_library(<name> [definitions...]): a static library holding the modules the
# plug-in and its tools use, with the given settings on top of the shared ones.
function(cavindel_add_juce_library name)
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_audio_processors
            juce::juce_audio_formats
            juce::juce_gui_extra
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        PUBLIC
            cavindel_juce_headers
            # No link-time optimisation: the signal path lives in one translation unit anyway,
            # and LTO links each plug-in format serially for minutes.
            juce::juce_recommended_config_flags)
    target_compile_definitions(${name}
        PUBLIC ${ARGN}
        INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    # The framework's headers (module folder, the VST3 and LV2 SDK headers) count as system
    # headers for everything linking the library: warnings stay about our own code.
    target_include_directories(${name} SYSTEM INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
endfunction()

cavindel_add_juce_library(cavindel_juce_plugin
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_USE_FLAC=0
    # The Standalone plays through ALSA or JACK (the framework loads libjack when it runs, so
    # the app also starts on machines without JACK; building needs its headers).
    JUCE_JACK=1
    # The framework takes the Standalone's JACK client name from the plug-in's name only when
    # the modules are compiled inside the plug-in's own target.
    JUCE_JACK_CLIENT_NAME="${CAVINDEL_PRODUCT_NAME}")
# Like the plug-in's shared code: only the entry points leave the shared libraries.
set_target_properties(cavindel_juce_plugin PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

cavindel_add_juce_library(cavindel_juce_tools
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_FLAC=1)
target_link_libraries(cavindel_juce_tools PUBLIC PkgConfig::CAVINDEL_FLAC)
