# JUCE 7.0.5's LV2 client, mended by a patch of ours (cmake/patches/juce-lv2-client.patch):
#   - it tells the host every parameter's value after activation, after a state restore or a
#     program change, and in answer to a patch:Get (for one property or for all), where the
#     framework sends a value only when it changes, so hosts showed 0 for all of them;
#   - it reads patch:Set and patch:Get sent as blank objects as well as plain ones;
#   - it tells the host that the plug-in's state changed (state:StateChanged) at the end of every
#     edit gesture and on a program change the editor announces (a preset loaded, an A/B switch),
#     where the framework does so only for changes outside the parameters, so a host such as
#     Ardour did not mark its session modified after an edit made in our editor;
#   - it accepts the block lengths as an atom:Int of 4 or 8 bytes or an atom:Long, where the
#     framework refused to instantiate for Audacity's 8-byte atom:Int.
# Debian's module stays as it is (see PatchJuceClient.cmake).
option(CAVINDEL_PATCH_JUCE_LV2_CLIENT "Build the LV2 plug-in with the mended JUCE LV2 client" ON)

if(CAVINDEL_PATCH_JUCE_LV2_CLIENT)
    cavindel_patch_juce_client(LV2 juce_LV2_Client.cpp juce-lv2-client.patch juce_audio_plugin_client_LV2)
endif()
