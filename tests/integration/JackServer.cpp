#include "JackServer.h"

#include <atomic>
#include <unistd.h>

namespace
{
bool onPath(const char* program)
{
    const juce::StringArray folders = juce::StringArray::fromTokens(
        juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/bin"), ":", "");
    for (const auto& folder : folders)
        if (juce::File(folder).getChildFile(program).existsAsFile())
            return true;
    return false;
}
} // namespace

JackServer::JackServer()
    : folder_("cavindel-jack")
{
    // Server names share one namespace per user (sockets under /dev/shm): the process id keeps
    // apart the programs running now, and the scratch folder's random suffix a server whose
    // program died and whose id came round again.
    static std::atomic<int> counter{0};
    name_ = "cavindel-test-" + juce::String(getpid()) + "-" + juce::String(++counter) + "-" +
            folder_.get().getFileName().fromLastOccurrenceOf("-", false, false);
}

JackServer::~JackServer()
{
    stop();
}

bool JackServer::isInstalled()
{
    return onPath("jackd") && onPath("jack_wait");
}

juce::StringArray JackServer::clientEnvironment() const
{
    return {"HOME=" + folder_.file("home").getFullPathName(),
            "XDG_RUNTIME_DIR=" + folder_.file("xdg-runtime").getFullPathName(),
            "XDG_CONFIG_HOME=" + folder_.file("home/.config").getFullPathName(),
            "XDG_DATA_HOME=" + folder_.file("home/.local/share").getFullPathName(),
            "JACK_DEFAULT_SERVER=" + name_,
            "JACK_NO_AUDIO_RESERVATION=1",
            "JACK_NO_START_SERVER=1"};
}

bool JackServer::start(int sampleRate, int periodFrames)
{
    folder_.file("home/.config").createDirectory();
    folder_.file("home/.local/share").createDirectory();
    const auto runtime = folder_.file("xdg-runtime");
    runtime.createDirectory();
    runtime.setExecutePermission(true);

    if (!jackd_.start({"jackd", "--no-realtime", "--name", name_, "-d", "dummy", "-r",
                       juce::String(sampleRate), "-p", juce::String(periodFrames)},
                      clientEnvironment()))
    {
        error_ = "jackd could not be started";
        return false;
    }

    // jack_wait returns once the server accepts clients (or gives up after its timeout).
    SpawnedProcess wait;
    if (!wait.start({"jack_wait", "--server", name_, "--wait", "--timeout", "15"}, clientEnvironment()) ||
        !wait.waitForExit(20000) || wait.exitStatus() != 0 || !jackd_.isRunning())
    {
        error_ = "jackd did not come up: " + jackd_.output() + wait.output();
        stop();
        return false;
    }
    return true;
}

void JackServer::stop()
{
    jackd_.stop();
}
