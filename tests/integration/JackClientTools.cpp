#include "JackClientTools.h"

#include "JackToolLock.h"
#include "tools/TemporaryFolder.h"

namespace
{
// jack_rec starts capturing as soon as it has asked the server for its last connection, but the
// server puts a new connection into the graph only at the start of a cycle: when the machine is
// busy, the first cycle of the last channel can be silence while the others already carry sound.
// The first tenth of a second (many cycles) is left out.
juce::AudioBuffer<float> withoutJackRecStart(const juce::AudioBuffer<float>& recording, int sampleRate)
{
    const int skipped = sampleRate / 10;
    const int kept = recording.getNumSamples() - skipped;
    if (kept <= 0)
        return recording;
    juce::AudioBuffer<float> rest(recording.getNumChannels(), kept);
    for (int channel = 0; channel < recording.getNumChannels(); ++channel)
        rest.copyFrom(channel, 0, recording, channel, skipped, kept);
    return rest;
}
} // namespace

JackClientTools::JackClientTools(juce::StringArray environment)
    : environment_(std::move(environment))
{
}

bool JackClientTools::isOnPath(const char* program)
{
    for (const auto& folder : juce::StringArray::fromTokens(
             juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/bin"), ":", ""))
        if (juce::File(folder).getChildFile(program).existsAsFile())
            return true;
    return false;
}

juce::String JackClientTools::run(const juce::StringArray& command, int* exitStatus)
{
    const JackToolLock oneToolAtATime;
    SpawnedProcess tool;
    if (!tool.start(command, environment_))
        return {};
    tool.waitForExit(60000);
    if (exitStatus != nullptr)
        *exitStatus = tool.isRunning() ? -1 : tool.exitStatus();
    // The port listings polled for would drown the rest.
    if (command[0] != "jack_lsp")
        log_ << "$ " << command.joinIntoString(" ") << "\n" << tool.output();
    return tool.output();
}

bool JackClientTools::runUntilItSucceeds(const juce::StringArray& command)
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        int status = -1;
        run(command, &status);
        if (status == 0)
            return true;
        juce::Thread::sleep(250);
    }
    return false;
}

bool JackClientTools::waitForPort(const juce::String& port, SpawnedProcess& owner)
{
    // The waits only bound a failure: a loaded machine may take its time.
    for (int attempt = 0; attempt < 600; ++attempt)
    {
        if (!owner.isRunning())
            return false;
        if (run({"jack_lsp"}).contains(port))
            return true;
        juce::Thread::sleep(100);
    }
    return false;
}

juce::AudioBuffer<float> JackClientTools::record(const juce::File& file, const juce::StringArray& ports,
                                                 int seconds, int sampleRate)
{
    // jack_rec queues interleaved samples in a ring buffer that its disk thread empties; when
    // that thread is held up (a machine busy writing files), samples that find the buffer full
    // are dropped one channel at a time, which shifts the channels against each other for the
    // rest of the file. A buffer longer than the whole recording never fills.
    file.deleteFile();
    juce::StringArray command{"jack_rec",
                              "-f",
                              file.getFullPathName(),
                              "-d",
                              juce::String(seconds),
                              "-b",
                              "32",
                              "-B",
                              juce::String(2 * seconds * sampleRate)};
    command.addArray(ports);
    if (!runUntilItSucceeds(command))
        return {};
    return withoutJackRecStart(TemporaryFolder::readAudio(file), sampleRate);
}
