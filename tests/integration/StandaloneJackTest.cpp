// The Standalone app on JACK: with a private JACK server on the dummy backend chosen in its
// settings, the app opens JACK as its audio device, shows up as a client of that server, and
// plays what reaches its inputs through the effect to its outputs. A JACK metronome feeds it;
// the metronome and the app's outputs are recorded together.
#include "JackServer.h"
#include "JackToolLock.h"
#include "ScratchHome.h"
#include "tools/TemporaryFolder.h"
#include "ui/XvfbDisplay.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* client = "Fondrel Cavindel";

bool onPath(const char* program)
{
    for (const auto& folder : juce::StringArray::fromTokens(
             juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/bin"), ":", ""))
        if (juce::File(folder).getChildFile(program).existsAsFile())
            return true;
    return false;
}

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
            if (!onPath(program))
                GTEST_SKIP() << program << " is not installed";
        if (!JackServer::isInstalled())
            GTEST_SKIP() << "jackd is not installed";
        ASSERT_TRUE(home_.isReady());
        ASSERT_TRUE(writeAppSettings(home_.folder()));
        ASSERT_TRUE(server_.start()) << server_.error();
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

    juce::String runTool(const juce::StringArray& command, int* exitStatus = nullptr)
    {
        const JackToolLock oneToolAtATime;
        SpawnedProcess tool;
        if (!tool.start(command, environment()))
            return {};
        tool.waitForExit(60000);
        if (exitStatus != nullptr)
            *exitStatus = tool.isRunning() ? -1 : tool.exitStatus();
        if (command[0] != "jack_lsp")
            log_ << "$ " << command.joinIntoString(" ") << "\n" << tool.output();
        return tool.output();
    }

    bool runToolUntilItSucceeds(const juce::StringArray& command)
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            int status = -1;
            runTool(command, &status);
            if (status == 0)
                return true;
            juce::Thread::sleep(250);
        }
        return false;
    }

    bool waitForPort(const juce::String& port, SpawnedProcess& owner)
    {
        // The waits only bound a failure: a loaded machine may take its time.
        for (int attempt = 0; attempt < 600; ++attempt)
        {
            if (!owner.isRunning())
                return false;
            if (runTool({"jack_lsp"}).contains(port))
                return true;
            juce::Thread::sleep(100);
        }
        return false;
    }

    ScratchHome home_;
    JackServer server_;
    juce::String log_;
};

TEST_F(StandaloneJackOnScreen, PlaysThroughAJackServerChosenInItsSettings)
{
    // The app's JACK client names are its own, whatever server it meets: copies of this test
    // take turns.
    const JackToolLock oneAppAtATime(550000, "standalone");
    ASSERT_TRUE(oneAppAtATime.isHeld());

    SpawnedProcess app;
    ASSERT_TRUE(app.start({CAVINDEL_STANDALONE_BINARY}, environment()));
    ASSERT_TRUE(waitForPort(juce::String(client) + ":out_2", app)) << "the app did not open JACK\n"
                                                                   << app.output() << runTool({"jack_lsp"});
    // It plays to the server's outputs by itself, once it has connected them.
    const auto connections = [&] { return runTool({"jack_lsp", "-c", juce::String(client) + ":out_1"}); };
    for (int attempt = 0; attempt < 600 && !connections().contains("system:playback_1"); ++attempt)
        juce::Thread::sleep(100);
    EXPECT_TRUE(connections().contains("system:playback_1")) << runTool({"jack_lsp", "-c"});

    const auto metronome = server_.name() + "-metro";
    SpawnedProcess metro;
    ASSERT_TRUE(metro.start(
        {"jack_metro", "-n", metronome, "-b", "300", "-f", "700", "-A", "0.5", "-D", "50"}, environment()));
    ASSERT_TRUE(waitForPort(metronome + ":300_bpm", metro)) << metro.output();
    for (const char* input : {":in_1", ":in_2"})
        ASSERT_TRUE(
            runToolUntilItSucceeds({"jack_connect", metronome + ":300_bpm", client + juce::String(input)}))
            << log_;

    const auto file = server_.folder().getChildFile("recording.wav");
    ASSERT_TRUE(runToolUntilItSucceeds({"jack_rec", "-f", file.getFullPathName(), "-d", "1", "-b", "32",
                                        metronome + ":300_bpm", juce::String(client) + ":out_1",
                                        juce::String(client) + ":out_2"}))
        << log_;
    metro.stop();

    const auto recording = TemporaryFolder::readAudio(file);
    ASSERT_EQ(recording.getNumChannels(), 3) << log_;
    ASSERT_GT(recording.getMagnitude(0, 0, recording.getNumSamples()), 0.1f) << "the metronome is heard\n"
                                                                             << log_;
    EXPECT_GT(recording.getMagnitude(1, 0, recording.getNumSamples()), 0.01f) << "left output\n" << log_;
    EXPECT_GT(recording.getMagnitude(2, 0, recording.getNumSamples()), 0.01f) << "right output\n" << log_;

    EXPECT_TRUE(app.isRunning()) << app.output();
    app.stop(15000);
}
} // namespace
