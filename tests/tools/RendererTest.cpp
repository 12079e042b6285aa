/*
 * Tests the offline Renderer end to end. Each case fills a RenderOptions (an output file inside a
 * fresh temporary folder, named settings, program, channel, layout, block size, preset paths),
 * builds a Renderer and calls render. It then checks the returned outcome (ok, error, warnings,
 * notes, statistics), the audio read back from disk, the names left in the folder, and the
 * processor the renderer still holds. Progress callbacks passed to render are used to cancel, or
 * to take the output folder away partway through. Failing cases must leave the folder's listing
 * unchanged and any earlier output file as it was.
 */
#include "Renderer.h"
#include "TemporaryFolder.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// Each test gets its own folder, so fileNames() comparisons see only what that test and the
// renderer wrote there.
class RendererTest : public ::testing::Test
{
protected:
    TemporaryFolder folder_;

    // Only the output path is set; with no inputFile, RendersTheBuiltInSignalInEveryLayout
    // compares the result against TestSignal::create().
    RenderOptions optionsWithOutput(const char* name = "out.wav") const
    {
        RenderOptions options;
        options.outputFile = folder_.file(name);
        return options;
    }

    // Settings are appended, not replaced, so a name given twice stays in the list twice, in call
    // order; the normalised flag is passed through as given.
    static void set(RenderOptions& options, const char* name, const char* value, bool normalised = false)
    {
        options.settings.push_back({name, value, normalised});
    }

    // Finds the parameter by its name (read with a 64-character limit) and returns its current
    // display text; the sentinel makes a missing name fail the EXPECT_EQ with a readable value
    // rather than a crash.
    static juce::String textOf(juce::AudioProcessor& processor, const char* name)
    {
        for (auto* p : processor.getParameters())
            if (p->getName(64) == name)
                return p->getCurrentValueAsText();
        return "<no such parameter>";
    }

    // Largest absolute per-sample difference over every channel: buffers differing by 0.3 at one
    // sample and 0.1 elsewhere give 0.3. Any mismatch in channel or sample count returns infinity,
    // so every EXPECT_LT against a tolerance fails.
    static float maxDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return std::numeric_limits<float>::infinity();
        float worst = 0.0f;
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                worst = std::max(worst, std::abs(a.getSample(c, i) - b.getSample(c, i)));
        return worst;
    }

    // Returns false at the first NaN or infinity found in any channel.
    static bool allFinite(const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (!std::isfinite(buffer.getSample(c, i)))
                    return false;
        return true;
    }
};
} // namespace

TEST_F(RendererTest, RendersTheBuiltInSignalInEveryLayout)
{
    struct Case
    {
        RenderOptions::Layout layout;
        int outputChannels;
    };
    // Automatic gives two output channels for the built-in signal, the same as stereo and
    // monoToStereo; mono gives one.
    const Case cases[] = {{RenderOptions::Layout::automatic, 2},
                          {RenderOptions::Layout::mono, 1},
                          {RenderOptions::Layout::monoToStereo, 2},
                          {RenderOptions::Layout::stereo, 2}};
    const auto input = TestSignal::create();

    for (const auto& c : cases)
    {
        auto options = optionsWithOutput();
        options.layout = c.layout;
        // A new Renderer for each layout, so no processor state carries over from the previous
        // case.
        Renderer renderer;
        const auto outcome = renderer.render(options);
        ASSERT_TRUE(outcome.ok()) << outcome.error;

        // Starts at 0.0 because readAudio leaves the rate untouched when it cannot read the file,
        // which then fails the EXPECT_EQ.
        double rate = 0.0;
        const auto output = TemporaryFolder::readAudio(options.outputFile, &rate);
        EXPECT_EQ(rate, TestSignal::defaultSampleRate);
        // The samples below are read by position: a short or missing file must stop the case here.
        ASSERT_EQ(output.getNumChannels(), c.outputChannels);
        ASSERT_EQ(output.getNumSamples(), input.getNumSamples());
        EXPECT_TRUE(allFinite(output));
        // A magnitude above 0.01 over the whole file rules out a silent render.
        EXPECT_GT(output.getMagnitude(0, output.getNumSamples()), 0.01f);
        // The effect is on by default: what comes out is not the input.
        EXPECT_GT(std::abs(output.getSample(0, 48000) - input.getSample(0, 48000)) +
                      std::abs(output.getSample(0, 96001) - input.getSample(0, 96001)),
                  1.0e-4f);
        EXPECT_EQ(folder_.fileNames(), juce::StringArray("out.wav")) << "nothing else is left behind";
        // With default options the render adds no samples beyond the input's length.
        EXPECT_EQ(outcome.statistics.renderedSamples, input.getNumSamples());
        // Only the automatic and stereo cases compare the input peak with the signal's magnitude
        // over all its channels; mono and monoToStereo are left out of this check.
        if (c.outputChannels == 2 && c.layout != RenderOptions::Layout::monoToStereo)
        {
            EXPECT_FLOAT_EQ(outcome.statistics.input.peak, input.getMagnitude(0, input.getNumSamples()));
        }
    }
}

TEST_F(RendererTest, FileInputKeepsItsRateAndGetsTheTail)
{
    // One second of one channel at 44100 Hz is 44100 samples, the inputSamples expected below.
    const double rate = 44100.0;
    const auto input = TestSignal::create(rate, 1.0, 1);

    // The three input formats, each written by the framework's own writer.
    struct Case
    {
        const char* name;
        std::unique_ptr<juce::AudioFormat> format;
    };
    Case cases[3];
    cases[0] = {"in.wav", std::make_unique<juce::WavAudioFormat>()};
    cases[1] = {"in.aiff", std::make_unique<juce::AiffAudioFormat>()};
    cases[2] = {"in.flac", std::make_unique<juce::FlacAudioFormat>()};

    for (auto& c : cases)
    {
        const auto inputFile = folder_.file(c.name);
        {
            auto stream = std::make_unique<juce::FileOutputStream>(inputFile);
            ASSERT_TRUE(stream->openedOk());
            std::unique_ptr<juce::AudioFormatWriter> writer(
                c.format->createWriterFor(stream.get(), rate, 1, 24, {}, 0));
            ASSERT_NE(writer, nullptr) << c.name;
            // Once createWriterFor has succeeded the writer owns the stream, so the unique_ptr
            // gives it up; had it failed, the stream would still be freed here.
            stream.release();
            ASSERT_TRUE(writer->writeFromAudioSampleBuffer(input, 0, input.getNumSamples()));
        }

        auto options = optionsWithOutput();
        options.inputFile = inputFile;
        // Half a second at 44100 Hz adds 22050 samples, so the output must hold 44100 + 22050 =
        // 66150.
        options.tailSeconds = 0.5;
        Renderer renderer;
        const auto outcome = renderer.render(options);
        ASSERT_TRUE(outcome.ok()) << c.name << ": " << outcome.error;

        double outRate = 0.0;
        const auto output = TemporaryFolder::readAudio(options.outputFile, &outRate);
        EXPECT_EQ(outRate, rate) << c.name;
        EXPECT_EQ(output.getNumChannels(), 2) << c.name << ": a mono file renders mono in, stereo out";
        EXPECT_EQ(output.getNumSamples(), 44100 + 22050) << c.name;
        EXPECT_TRUE(allFinite(output)) << c.name;
        // inputSamples counts only what was read from the file, not the added tail.
        EXPECT_EQ(outcome.statistics.inputSamples, 44100) << c.name;
        // Compared with a tolerance because writing at 24 bits changes the peak slightly.
        EXPECT_NEAR(outcome.statistics.input.peak, input.getMagnitude(0, input.getNumSamples()), 1.0e-4f)
            << c.name;
    }
}

TEST_F(RendererTest, SwitchedOffTheInputPassesThrough)
{
    // maxDifference returns infinity unless the channel and sample counts match the signal, so the
    // layout is fixed to stereo.
    auto options = optionsWithOutput();
    options.layout = RenderOptions::Layout::stereo;
    set(options, "onBypass", "off");
    Renderer renderer;
    const auto outcome = renderer.render(options);
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    // 1e-6 leaves room only for float rounding on the way through the WAV file.
    EXPECT_LT(maxDifference(TemporaryFolder::readAudio(options.outputFile), TestSignal::create()), 1.0e-6f);
}

TEST_F(RendererTest, BlockSizeDoesNotChangeTheResult)
{
    juce::AudioBuffer<float> reference;
    // The first block size's output becomes the reference; 1000 is not a power of two and 4096 is
    // larger than the others.
    for (int block : {512, 64, 1000, 4096})
    {
        auto options = optionsWithOutput();
        options.blockSize = block;
        set(options, "rate", "6.5");
        set(options, "stereoOn", "on");
        Renderer renderer;
        ASSERT_TRUE(renderer.render(options).ok());
        const auto output = TemporaryFolder::readAudio(options.outputFile);
        // A default-constructed buffer has no samples, so only the first pass stores a reference.
        if (reference.getNumSamples() == 0)
            reference = output;
        else
            EXPECT_LT(maxDifference(reference, output), 1.0e-5f) << "block " << block;
    }
}

TEST_F(RendererTest, SettingsReachTheProcessorInOrder)
{
    auto options = optionsWithOutput();
    set(options, "rate", "5.2");
    set(options, "depth", "0.25", true);
    set(options, "rateSync", "1/8T");
    set(options, "syncOn", "1");
    set(options, "depth", "3"); // the later setting wins
    // Program 7 is chosen in the same render as the settings; the checks below expect the program
    // and the explicit settings to be in effect together.
    options.program = 7;
    Renderer renderer;
    const auto outcome = renderer.render(options);
    ASSERT_TRUE(outcome.ok()) << outcome.error;

    // The renderer keeps its processor after render returns, so its state can be read here.
    auto& processor = *renderer.getProcessor();
    EXPECT_EQ(processor.getCurrentProgram(), 7);
    EXPECT_EQ(textOf(processor, "rate"), "5.20");
    EXPECT_EQ(textOf(processor, "depth"), "3.00");
    EXPECT_EQ(textOf(processor, "rateSync"), "1/8T");
    // The notes report the applied rate in display form, with two decimals and the unit.
    EXPECT_TRUE(outcome.notes.joinIntoString(", ").contains("rate = 5.20 Hz"));
}

TEST_F(RendererTest, ChannelSelectsTheSlotsSecondSetting)
{
    // A processor whose program 2 holds a different depth on channel B, set up through the
    // host state as a project would bring it.
    auto makeProcessor = []
    {
        // State round trip: read the processor's state as XML, edit it, then load it back, as a
        // project would.
        auto processor = Renderer::createCavindelProcessor();
        juce::MemoryBlock state;
        processor->getStateInformation(state);
        auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
        // The third child of Properties (index 2, program 2) and its second child (index 1,
        // channel B); each Value whose property is depth gets the new text.
        auto* channelB = xml->getChildByName("Properties")->getChildElement(2)->getChildElement(1);
        for (auto* value : channelB->getChildIterator())
            if (value->getStringAttribute("property") == "depth")
            {
                value->deleteAllTextElements();
                value->addTextElement("0.20000");
            }
        state.reset();
        juce::AudioProcessor::copyXmlToBinary(*xml, state);
        processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        return processor;
    };

    for (int channel : {-1, 0, 1})
    {
        auto options = optionsWithOutput();
        options.program = 2;
        options.channel = channel;
        // The renderer takes a factory, so each channel case starts from a freshly edited
        // processor.
        Renderer renderer(makeProcessor);
        const auto outcome = renderer.render(options);
        ASSERT_TRUE(outcome.ok()) << outcome.error;
        // Only channel 1 selects channel B, whose stored 0.20000 shows as 2.00; -1 and 0 both give
        // the program's other value.
        EXPECT_EQ(textOf(*renderer.getProcessor(), "depth"), channel == 1 ? "2.00" : "7.93") << channel;
        EXPECT_EQ(renderer.getProcessor()->getCurrentProgram(), 2);
    }
}

TEST_F(RendererTest, FailuresLeaveNoFileBehindAndKeepAnOldOutput)
{
    // Made before the cases: a text file with a .wav name, a preset that must survive every case,
    // and a subfolder to give as input.
    const auto garbage = folder_.file("garbage.wav");
    garbage.replaceWithText("this is not audio");
    const auto existingPreset = folder_.file("existing.zcvdp");
    existingPreset.replaceWithText("keep me");
    folder_.file("subfolder").createDirectory();

    struct Case
    {
        const char* what;
        std::function<void(RenderOptions&)> change;
        const char* expectedInError;
    };
    // Each case changes one option from a working default and names a fragment that the error text
    // must contain.
    const Case cases[] = {
        {"missing input", [&](RenderOptions& o) { o.inputFile = folder_.file("nope.wav"); }, "no such file"},
        {"input is a folder", [&](RenderOptions& o) { o.inputFile = folder_.file("subfolder"); }, "folder"},
        {"unreadable input", [&](RenderOptions& o) { o.inputFile = garbage; },
         "not a readable WAV, AIFF or FLAC"},
        {"unknown parameter", [](RenderOptions& o) { set(o, "speed", "3"); }, "unknown parameter \"speed\""},
        {"value out of range", [](RenderOptions& o) { set(o, "rate", "25"); }, "outside"},
        {"bad switch value", [](RenderOptions& o) { set(o, "syncOn", "2"); }, "takes 1/0"},
        {"no such program", [](RenderOptions& o) { o.program = 12; }, "program 12 does not exist"},
        {"output folder missing", [&](RenderOptions& o) { o.outputFile = folder_.file("missing/out.wav"); },
         "does not exist"},
        {"output is a folder", [&](RenderOptions& o) { o.outputFile = folder_.file("subfolder.wav"); },
         "folder"},
        {"output not WAV", [&](RenderOptions& o) { o.outputFile = folder_.file("out.flac"); },
         "written as WAV"},
        {"missing preset", [&](RenderOptions& o) { o.presetFile = folder_.file("none.zcvdp"); },
         "no such file"},
        {"save over a preset", [&](RenderOptions& o) { o.savePresetFile = existingPreset; },
         "already exists"},
    };

    // Made after the case list: a folder whose name ends in .wav, so a check of the extension
    // alone would accept it as an output.
    folder_.file("subfolder.wav").createDirectory();
    const auto output = folder_.file("out.wav");

    for (const auto& c : cases)
    {
        // Rewritten on every pass, so the check below shows whether this case touched the old
        // output.
        output.replaceWithText("previous render");
        // Taken after the rewrite: a failed render must neither add a name (such as a partial
        // file) nor remove one.
        const auto before = folder_.fileNames();
        auto options = optionsWithOutput();
        c.change(options);
        Renderer renderer;
        const auto outcome = renderer.render(options);
        EXPECT_FALSE(outcome.ok()) << c.what;
        EXPECT_TRUE(outcome.error.contains(c.expectedInError)) << c.what << ": " << outcome.error;
        EXPECT_EQ(folder_.fileNames(), before) << c.what;
        EXPECT_EQ(output.loadFileAsString(), "previous render") << c.what;
        EXPECT_EQ(existingPreset.loadFileAsString(), "keep me") << c.what;
    }
}

TEST_F(RendererTest, CancelledRenderLeavesNoFile)
{
    auto options = optionsWithOutput();
    // Small blocks give many progress callbacks, so the cancel lands partway through the render.
    options.blockSize = 64;
    Renderer renderer;
    const auto outcome = renderer.render(options,
                                         [&renderer](double done)
                                         {
                                             // requestCancel is called from inside the callback
                                             // once more than 30% is done; render must then fail
                                             // and leave no partial output, so the folder ends up
                                             // empty.
                                             if (done > 0.3)
                                                 renderer.requestCancel();
                                         });
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error.contains("cancelled"));
    EXPECT_TRUE(folder_.fileNames().isEmpty()) << folder_.fileNames().joinIntoString(", ");
}

TEST_F(RendererTest, OutputFolderVanishingMidRenderFailsCleanly)
{
    // The folder is taken away while the render runs; in the second case an empty folder of the
    // same name takes its place, which the finished file must not land in either. A render that
    // fails saves no preset.
    for (const bool comesBack : {false, true})
    {
        const auto folder = folder_.file(comesBack ? "replaced" : "removed");
        ASSERT_TRUE(folder.createDirectory());
        RenderOptions options;
        options.outputFile = folder.getChildFile("out.wav");
        // The preset path lies outside the folder that vanishes, so its absence shows that a
        // failed render saves nothing, not merely that its folder was gone.
        options.savePresetFile = folder_.file("settings.zcvdp");
        options.blockSize = 64;
        bool removed = false;
        Renderer renderer;
        const auto outcome = renderer.render(options,
                                             [&](double done)
                                             {
                                                 // Acts on the first callback past 30% only; once
                                                 // removed is true, later callbacks return at once.
                                                 if (done < 0.3 || removed)
                                                     return;
                                                 removed = folder.deleteRecursively();
                                                 if (comesBack)
                                                     folder.createDirectory();
                                             });
        ASSERT_TRUE(removed) << comesBack;
        EXPECT_FALSE(outcome.ok()) << comesBack;
        // The error must begin with "cannot write" followed by the output's full path.
        EXPECT_TRUE(outcome.error.startsWith("cannot write " + options.outputFile.getFullPathName()))
            << comesBack << ": " << outcome.error;
        // In the replaced case the new folder exists but is empty: the finished file did not land
        // in it.
        EXPECT_EQ(folder.isDirectory(), comesBack);
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0) << comesBack;
        EXPECT_FALSE(options.savePresetFile.exists()) << comesBack;
    }
}

TEST_F(RendererTest, FolderNobodyMayWriteToIsRefused)
{
    // Not even the superuser may create files in /proc.
    auto options = optionsWithOutput();
    options.outputFile = juce::File("/proc/cavindel-render-test.wav");
    Renderer renderer;
    const auto outcome = renderer.render(options);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error.contains("cannot write")) << outcome.error;
}

TEST_F(RendererTest, UnwritableFolderIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not stop the superuser";
    const auto locked = folder_.file("locked");
    locked.createDirectory();
    // The folder is made read-only; for anyone but the superuser, creating the output inside it
    // must fail with "cannot write".
    ASSERT_TRUE(locked.setReadOnly(true));
    auto options = optionsWithOutput();
    options.outputFile = locked.getChildFile("out.wav");
    Renderer renderer;
    const auto outcome = renderer.render(options);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error.contains("cannot write")) << outcome.error;
    // Write permission is given back before the folder is counted.
    locked.setReadOnly(false);
    EXPECT_EQ(locked.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
}

TEST_F(RendererTest, SavedPresetBringsTheSettingsBack)
{
    const auto preset = folder_.file("mine.zcvdp");
    {
        auto options = optionsWithOutput();
        set(options, "depth", "2.5");
        set(options, "crossoverFreq", "640");
        set(options, "stereoOn", "on");
        options.savePresetFile = preset;
        Renderer renderer;
        const auto outcome = renderer.render(options);
        ASSERT_TRUE(outcome.ok()) << outcome.error;
    }
    ASSERT_TRUE(preset.existsAsFile());
    // The saved preset must parse as XML with the patch root tag.
    const auto xml = juce::parseXML(preset);
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("zemviaPatch"));

    auto options = optionsWithOutput("second.wav");
    // The second render loads only the preset, with no settings of its own; the values must come
    // back, stereoOn showing as "On" although it was set as "on".
    options.presetFile = preset;
    Renderer renderer;
    const auto outcome = renderer.render(options);
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    // A preset written by the renderer must load without warnings.
    EXPECT_TRUE(outcome.warnings.isEmpty()) << outcome.warnings.joinIntoString("; ");
    EXPECT_EQ(textOf(*renderer.getProcessor(), "depth"), "2.50");
    EXPECT_EQ(textOf(*renderer.getProcessor(), "crossoverFreq"), "640");
    EXPECT_EQ(textOf(*renderer.getProcessor(), "stereoOn"), "On");
}

TEST_F(RendererTest, PresetsAreRefusedWithTheirReason)
{
    // A genuine document first, to derive the others from.
    const auto genuine = folder_.file("genuine.zcvdp");
    {
        auto options = optionsWithOutput("genuine.wav");
        set(options, "depth", "4");
        options.savePresetFile = genuine;
        Renderer renderer;
        ASSERT_TRUE(renderer.render(options).ok());
    }
    const auto genuineXml = juce::parseXML(genuine);
    ASSERT_NE(genuineXml, nullptr);

    // Copies the genuine XML, applies one edit and returns the text, so each derived case differs
    // from a real preset in one respect only.
    auto variant = [&](std::function<void(juce::XmlElement&)> change)
    {
        auto copy = *genuineXml;
        change(copy);
        return copy.toString();
    };

    struct Case
    {
        const char* what;
        juce::String text;
        const char* expectedInError; // nullptr: applied
        const char* expectedWarning;
    };
    // Cases: unparsable text, an empty file, a wrong root, a root without Properties, a different
    // product ID, a newer presetVersion (only a warning) and a file 1 MiB + 10 bytes long.
    const Case cases[] = {
        {"not XML", "hello, world", "not a patch", nullptr},
        {"empty", "", "not a patch", nullptr},
        {"another root", "<somethingElse><Properties/></somethingElse>", "not a patch", nullptr},
        {"no Properties",
         "<zemviaPatch version=\"1.0\"><DeviceName>Fondrel Cavindel</DeviceName></zemviaPatch>",
         "not a patch", nullptr},
        {"another product",
         variant([](juce::XmlElement& x)
                 { x.getChildByName("Properties")->setAttribute("deviceProductID", "com.example.other"); }),
         "another product", nullptr},
        {"newer version",
         variant([](juce::XmlElement& x)
                 { x.getChildByName("Properties")->setAttribute("presetVersion", "1.1"); }),
         nullptr, "newer version"},
        {"too large", juce::String::repeatedString("x", 1024 * 1024 + 10), "larger than", nullptr},
    };

    for (const auto& c : cases)
    {
        const auto file = folder_.file("case.zcvdp");
        file.replaceWithText(c.text);
        auto options = optionsWithOutput("case.wav");
        options.presetFile = file;
        // Deleted on every pass, so the exists check refers to this case alone.
        folder_.file("case.wav").deleteFile();
        Renderer renderer;
        const auto outcome = renderer.render(options);
        if (c.expectedInError != nullptr)
        {
            EXPECT_FALSE(outcome.ok()) << c.what;
            EXPECT_TRUE(outcome.error.contains(c.expectedInError)) << c.what << ": " << outcome.error;
            EXPECT_FALSE(folder_.file("case.wav").exists()) << c.what;
        }
        else
        {
            ASSERT_TRUE(outcome.ok()) << c.what << ": " << outcome.error;
            EXPECT_TRUE(outcome.warnings.joinIntoString(" ").contains(c.expectedWarning)) << c.what;
            // Despite the warning, the depth of 4 saved in the genuine preset still applies.
            EXPECT_EQ(textOf(*renderer.getProcessor(), "depth"), "4.00")
                << c.what << ": applied all the same";
        }
    }
}

// Bytes that are not UTF-8 never reach the XML parser, which could read past a malformed
// sequence at the end of its text.
TEST_F(RendererTest, PresetThatIsNotUtf8IsRefused)
{
    const auto file = folder_.file("binary.zcvdp");
    const char bytes[] = "<zemviaPatch><Properties><Value property=\"depth\">&\xf0";
    // sizeof bytes - 1 leaves out the terminating NUL, so the file ends on the literal's last
    // byte.
    file.replaceWithData(bytes, sizeof bytes - 1);
    auto options = optionsWithOutput();
    options.presetFile = file;
    Renderer renderer;
    const auto outcome = renderer.render(options);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error.contains("not UTF-8")) << outcome.error;
    // A refused preset means nothing is rendered, so no output file appears.
    EXPECT_FALSE(options.outputFile.exists());
}

TEST_F(RendererTest, SavePresetReplacesAFileOnlyWhenForced)
{
    const auto preset = folder_.file("existing.zcvdp");
    preset.replaceWithText("keep me");

    auto options = optionsWithOutput();
    options.savePresetFile = preset;
    // force lets the save overwrite an existing file; without it the same save fails with "already
    // exists", as in FailuresLeaveNoFileBehindAndKeepAnOldOutput.
    options.force = true;
    set(options, "width", "20");
    Renderer renderer;
    const auto outcome = renderer.render(options);
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    const auto xml = juce::parseXML(preset);
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("zemviaPatch"));
    // The width given as 20 must appear as the stored value 0.20000 in the written preset.
    EXPECT_TRUE(preset.loadFileAsString().contains(">0.20000<"));
}
