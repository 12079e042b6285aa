# JUCE 7.0.5's VST3 client, mended by a patch of ours (cmake/patches/juce-vst3-wrapper.patch):
# when a host chooses a program through the program-change parameter, the edit controller takes
# over the values the program loaded and asks the host to read all parameter values again, as
# VST3 prescribes. Without it a host could keep showing the values it had set before the change:
# on Linux, until a host has lent its run loop to an open editor, the framework treats the host's
# thread as foreign and announces the new values only with a later audio block.
# The same patch mends the wrapper's buffer mapping (juce_VST3Common.h, which the wrapper includes
# from juce_audio_processors): it copied each input bus's channel mapping, and with it a vector,
# on every audio block; it reads the mapping in place, so process() allocates nothing.
# And the wrapper only tries the callback lock around processBlock: a block that finds it held by
# a bulk change suspending or resuming processing is silence, so the audio thread never waits.
# Debian's module stays as it is (see PatchJuceClient.cmake).
option(CAVINDEL_PATCH_JUCE_VST3_CLIENT "Build the VST3 plug-in with the mended JUCE VST3 client" ON)

if(CAVINDEL_PATCH_JUCE_VST3_CLIENT)
    cavindel_patch_juce_client(VST3 juce_VST3_Wrapper.cpp juce-vst3-wrapper.patch juce_audio_plugin_client_VST3
        HEADERS juce_audio_processors/format_types/juce_VST3Common.h)
endif()
