// The LV2 bundle in a third-party host: jalv on a private JACK server (dummy backend) that the
// test starts and stops itself. jalv loads the plug-in by URI from the built folder, stays up,
// lists its controls and program presets, and restores a saved state directory; audio from a
// JACK metronome runs through the plug-in and is recorded, so the restored state is checked by
// what comes out.
#include "BuiltBundles.h"
#include "JackClientTools.h"
#include "JackServer.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
class JalvHostTest : public ::testing::Test
{
protected:
    // Client names of this test's server alone (see JackToolLock).
    juce::String client() const { return server_.name() + "-jalv"; }
    // A fresh name for every metronome: one just stopped may still be leaving the server, which
    // would give a second one of the same name another name.
    juce::String metronome() const { return server_.name() + "-metro" + juce::String(recordings_); }

    void SetUp() override
    {
        for (const char* program : {"jalv", "jack_metro", "jack_connect", "jack_lsp", "jack_rec"})
            if (!JackClientTools::isOnPath(program))
                GTEST_SKIP() << program << " is not installed";
        if (!JackServer::isInstalled())
            GTEST_SKIP() << "jackd is not installed";
        ASSERT_TRUE(server_.start(sampleRate)) << server_.error();
        auto env = server_.clientEnvironment();
        env.add("LV2_PATH=" + BuiltBundles::lv2Folder().getFullPathName());
        tools_ = std::make_unique<JackClientTools>(env);
    }

    // Starts jalv (optionally restoring a state directory) and waits until it is running.
    bool startJalv(SpawnedProcess& jalv, const juce::File& stateFolder = {})
    {
        // Line-buffered output (coreutils' stdbuf): what jalv answers can be read while it runs.
        juce::StringArray command{"stdbuf", "-oL", "jalv", "-n", client(), "-x"};
        if (stateFolder != juce::File())
            command.addArray({"-l", stateFolder.getFullPathName()});
        else
            command.add(BuiltBundles::lv2Uri);
        // jalv has registered its ports once they show up in the server's port list. On a loaded
        // machine jalv, like the JACK tools, now and then fails to open its client: it says so
        // and leaves, and is started again, a few times.
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            if (!jalv.start(command, tools_->environment()))
                return false;
            if (tools_->waitForPort(client() + ":audio_out_2", jalv))
                return true;
            jalv.stop();
            if (!jalv.output().contains("Failed to connect to audio system"))
                return false;
            juce::Thread::sleep(250);
        }
        return false;
    }

    // Sends a metronome through the plug-in and records the metronome and both outputs in one
    // file, so the three channels are sample-aligned.
    juce::AudioBuffer<float> recordThroughPlugin()
    {
        ++recordings_;
        SpawnedProcess metro;
        EXPECT_TRUE(
            metro.start({"jack_metro", "-n", metronome(), "-b", "300", "-f", "700", "-A", "0.5", "-D", "50"},
                        tools_->environment()));
        EXPECT_TRUE(tools_->waitForPort(metronome() + ":300_bpm", metro)) << metro.output();
        for (const char* input : {":audio_in_1", ":audio_in_2"})
            EXPECT_TRUE(
                tools_->runUntilItSucceeds({"jack_connect", metronome() + ":300_bpm", client() + input}))
                << tools_->log();

        const auto recording = tools_->record(
            server_.folder().getChildFile("recording.wav"),
            {metronome() + ":300_bpm", client() + ":audio_out_1", client() + ":audio_out_2"}, 1, sampleRate);
        metro.stop();
        return recording;
    }

    // How far an output channel is from the input: the residual energy relative to the input's.
    static double relativeDifference(const juce::AudioBuffer<float>& recording, int outputChannel)
    {
        double input = 0.0, residual = 0.0;
        for (int i = 0; i < recording.getNumSamples(); ++i)
        {
            const double x = recording.getSample(0, i);
            const double y = recording.getSample(outputChannel, i);
            input += x * x;
            residual += (y - x) * (y - x);
        }
        return input > 0.0 ? residual / input : -1.0;
    }

    // A state directory as an LV2 host saves it: a manifest and state.ttl holding the
    // plug-in's state string (its host chunk, base64-encoded).
    static void writeStateFolder(const juce::File& folder, const juce::MemoryBlock& chunk)
    {
        folder.createDirectory();
        const juce::String uri(BuiltBundles::lv2Uri);
        folder.getChildFile("manifest.ttl")
            .replaceWithText("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                             "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n\n"
                             "<state.ttl>\n\ta pset:Preset ;\n\tlv2:appliesTo <" +
                             uri + "> ;\n\trdfs:seeAlso <state.ttl> .\n");
        folder.getChildFile("state.ttl")
            .replaceWithText("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                             "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n"
                             "<>\n\ta pset:Preset ;\n\tlv2:appliesTo <" +
                             uri + "> ;\n\trdfs:label \"switched off\" ;\n\tstate:state [\n\t\t<" + uri +
                             ":StateString> \"" + chunk.toBase64Encoding() + "\"\n\t] .\n");
    }

    static constexpr int sampleRate = 48000;

    JackServer server_;
    std::unique_ptr<JackClientTools> tools_;
    int recordings_ = 0;
};
} // namespace

TEST_F(JalvHostTest, LoadsThePluginListsItsControlsAndPresetsAndStaysUp)
{
    SpawnedProcess jalv;
    ASSERT_TRUE(startJalv(jalv)) << jalv.output();

    // jalv works through its commands in order: its help, asked for last, comes once it has
    // applied the preset, and it is still up to give it.
    jalv.write("controls\npresets\npreset " + juce::String(BuiltBundles::lv2Uri) + ":preset3\nhelp\n");
    EXPECT_TRUE(jalv.waitForOutput("Commands:", 10000)) << jalv.output();
    EXPECT_TRUE(jalv.isRunning()) << jalv.output();

    // Closing its input is how a console jalv is told to quit.
    jalv.closeInput();
    ASSERT_TRUE(jalv.waitForExit(10000)) << jalv.output();
    EXPECT_EQ(jalv.exitStatus(), 0) << jalv.output();

    const auto output = jalv.output();
    EXPECT_TRUE(output.contains("Plugin:       " + juce::String(BuiltBundles::lv2Uri))) << output;
    for (const char* id : {"FCvd_000000", "FCvd_000100", "FCvd_000200", "FCvd_000201", "FCvd_000300",
                           "FCvd_000400", "FCvd_000500", "FCvd_000600", "FCvd_000700", "FCvd_000800",
                           "FCvd_000900", "FCvd_001000", "FCvd_001100", "FCvd_001200"})
        EXPECT_TRUE(output.contains(id)) << id << " missing from the controls:\n" << output;
    for (int program = 1; program <= 12; ++program)
        EXPECT_TRUE(
            output.contains(juce::String(BuiltBundles::lv2Uri) + ":preset" + juce::String(program) + " ("))
            << "program preset " << program;
    EXPECT_FALSE(output.containsIgnoreCase("error")) << output;
}

TEST_F(JalvHostTest, RestoresASavedStateDirectory)
{
    // With its defaults the effect is on: what comes out is not the metronome.
    {
        SpawnedProcess jalv;
        ASSERT_TRUE(startJalv(jalv)) << jalv.output();
        const auto recording = recordThroughPlugin();
        ASSERT_EQ(recording.getNumChannels(), 3) << tools_->log();
        ASSERT_GT(recording.getMagnitude(0, 0, recording.getNumSamples()), 0.1f) << "the metronome is heard\n"
                                                                                 << tools_->log();
        EXPECT_GT(recording.getMagnitude(1, 0, recording.getNumSamples()), 0.01f) << tools_->log();
        EXPECT_GT(relativeDifference(recording, 1), 1.0e-3);
        jalv.stop();
    }

    // A state saved with the effect switched off (and other settings changed) passes the
    // metronome through unchanged once jalv has restored it.
    std::unique_ptr<juce::AudioProcessor> processor(createPluginFilter());
    for (auto* p : processor->getParameters())
    {
        if (p->getName(64) == "onBypass")
            p->setValueNotifyingHost(0.0f);
        else if (p->getName(64) == "depth")
            p->setValueNotifyingHost(0.2f);
    }
    juce::MemoryBlock chunk;
    processor->getStateInformation(chunk);
    const auto stateFolder = server_.folder().getChildFile("saved-state");
    writeStateFolder(stateFolder, chunk);

    SpawnedProcess jalv;
    ASSERT_TRUE(startJalv(jalv, stateFolder)) << jalv.output();
    const auto recording = recordThroughPlugin();
    ASSERT_EQ(recording.getNumChannels(), 3) << tools_->log();
    ASSERT_GT(recording.getMagnitude(0, 0, recording.getNumSamples()), 0.1f) << tools_->log();
    EXPECT_LT(relativeDifference(recording, 1), 1.0e-6) << "left output is the input\n" << tools_->log();
    EXPECT_LT(relativeDifference(recording, 2), 1.0e-6) << "right output is the input\n" << tools_->log();
    EXPECT_TRUE(jalv.isRunning());
    jalv.stop();
    EXPECT_FALSE(jalv.output().contains("Failed to load state")) << jalv.output();
}
