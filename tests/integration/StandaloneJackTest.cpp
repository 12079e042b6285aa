// The Standalone app on JACK: with a private JACK server on the dummy backend chosen in its
// settings, the app opens JACK as its audio device, shows up as a client of that server, and
// plays what reaches its inputs through the effect to its outputs. A JACK metronome feeds it;
// the metronome and the app's outputs are recorded together.
#include "JackClientTools.h"
#include "JackServer.h"
#include "JackToolLock.h"
#include "ScratchHome.h"
#include "ui/XvfbDisplay.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* client = "Fondrel Cavindel";

// The app's own settings file as it keeps it, choosing the server's system ports as the JACK
// device and the input unmuted.
bool writeAppSettings(const juce::File& home)
{
    const auto file = home.getChildFile(".config/Fondrel Cavindel.settings");
    return file.getParentDirectory().createDirectory().wasOk() &&
           file.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                "  <VALUE name=\"audioSetup\">\n"
                                "    <DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" "
                                "audioInputDeviceName=\"system\" audioDeviceRate=\"48000.0\" "
                                "audioDeviceBufferSize=\"256\" audioDeviceInChans=\"11\" "
                                "audioDeviceOutChans=\"11\"/>\n"
                                "  </VALUE>\n"
                                "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n"
                                "</PROPERTIES>\n");
}

class StandaloneJackOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start";
        for (const char* program : {"jack_metro", "jack_connect", "jack_lsp", "jack_rec"})
            if (!JackClientTools::isOnPath(program))
                GTEST_SKIP() << program << " is not installed";
        if (!JackServer::isInstalled())
            GTEST_SKIP() << "jackd is not installed";
        ASSERT_TRUE(home_.isReady());
        ASSERT_TRUE(writeAppSettings(home_.folder()));
        ASSERT_TRUE(server_.start(sampleRate)) << server_.error();
        tools_ = std::make_unique<JackClientTools>(environment());
    }

    // The server's client environment, with the app's home folder.
    juce::StringArray environment() const
    {
        auto env = server_.clientEnvironment();
        for (int i = env.size(); --i >= 0;)
            if (env[i].startsWith("HOME="))
                env.remove(i);
        env.add(home_.environmentEntry());
        return env;
    }

    static constexpr int sampleRate = 48000; // as the app's settings ask

    ScratchHome home_;
    JackServer server_;
    std::unique_ptr<JackClientTools> tools_;
};

TEST_F(StandaloneJackOnScreen, PlaysThroughAJackServerChosenInItsSettings)
{
    // The app's JACK client names are its own, whatever server it meets: copies of this test
    // take turns.
    const JackToolLock oneAppAtATime(550000, "standalone");
    ASSERT_TRUE(oneAppAtATime.isHeld());

    SpawnedProcess app;
    ASSERT_TRUE(app.start({CAVINDEL_STANDALONE_BINARY}, environment()));
    ASSERT_TRUE(tools_->waitForPort(juce::String(client) + ":out_2", app))
        << "the app did not open JACK\n"
        << app.output() << tools_->run({"jack_lsp"});
    // It plays to the server's outputs by itself, once it has connected them.
    const auto connections = [&] { return tools_->run({"jack_lsp", "-c", juce::String(client) + ":out_1"}); };
    for (int attempt = 0; attempt < 600 && !connections().contains("system:playback_1"); ++attempt)
        juce::Thread::sleep(100);
    EXPECT_TRUE(connections().contains("system:playback_1")) << tools_->run({"jack_lsp", "-c"});

    const auto metronome = server_.name() + "-metro";
    SpawnedProcess metro;
    ASSERT_TRUE(metro.start(
        {"jack_metro", "-n", metronome, "-b", "300", "-f", "700", "-A", "0.5", "-D", "50"}, environment()));
    ASSERT_TRUE(tools_->waitForPort(metronome + ":300_bpm", metro)) << metro.output();
    for (const char* input : {":in_1", ":in_2"})
        ASSERT_TRUE(tools_->runUntilItSucceeds(
            {"jack_connect", metronome + ":300_bpm", client + juce::String(input)}))
            << tools_->log();

    const auto recording = tools_->record(
        server_.folder().getChildFile("recording.wav"),
        {metronome + ":300_bpm", juce::String(client) + ":out_1", juce::String(client) + ":out_2"}, 1,
        sampleRate);
    metro.stop();

    ASSERT_EQ(recording.getNumChannels(), 3) << tools_->log();
    ASSERT_GT(recording.getMagnitude(0, 0, recording.getNumSamples()), 0.1f) << "the metronome is heard\n"
                                                                             << tools_->log();
    EXPECT_GT(recording.getMagnitude(1, 0, recording.getNumSamples()), 0.01f) << "left output\n"
                                                                              << tools_->log();
    EXPECT_GT(recording.getMagnitude(2, 0, recording.getNumSamples()), 0.01f) << "right output\n"
                                                                              << tools_->log();

    EXPECT_TRUE(app.isRunning()) << app.output();
    app.stop(15000);
}
} // namespace
