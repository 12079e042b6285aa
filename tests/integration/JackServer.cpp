#include "JackServer.h"

#include "JackClientTools.h"

#include <unistd.h>

JackServer::JackServer()
    : folder_("cavindel-jack")
{
}

JackServer::~JackServer()
{
    stop();
}

bool JackServer::isInstalled()
{
    return JackClientTools::isOnPath("jackd") && JackClientTools::isOnPath("jack_wait");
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

    if (!slot_.acquire(slotWaitMs))
    {
        error_ = "no JACK server slot came free within " + juce::String(slotWaitMs / 1000) + " s";
        return false;
    }
    // The name belongs to the slot, not to this process. JACK's registry reclaims the entry of a
    // dead server only for a new server of the same name: a killed server with a name of its own
    // would hold its entry until the machine restarts, and eight of them block JACK for everyone.
    // Holding the slot makes the name ours alone while the server runs.
    name_ = "cavindel-test-" + juce::String(slot_.index());

    // Servers that are not ours can still fill the registry, and the server of a program that
    // has just died may still be leaving: wait for them.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + registryWaitMs;
    juce::Random random;
    while (!startOnce(sampleRate, periodFrames))
    {
        const bool worthWaiting =
            error_.containsIgnoreCase("too many servers") || error_.containsIgnoreCase("already active");
        if (!worthWaiting || juce::Time::getMillisecondCounterHiRes() > deadline)
        {
            slot_.release();
            return false;
        }
        juce::Thread::sleep(250 + random.nextInt(500));
    }
    return true;
}

bool JackServer::startOnce(int sampleRate, int periodFrames)
{
    // Synchronous mode: each cycle waits for every client, so a loaded machine makes the server
    // slower but never hands a client's output to the wrong cycle. The generous client timeout
    // keeps a client that the machine holds up from being thrown out of the graph.
    jackd_ = std::make_unique<SpawnedProcess>();
    if (!jackd_->start({"jackd", "--no-realtime", "--sync", "--timeout", juce::String(clientTimeoutMs),
                        "--name", name_, "-d", "dummy", "-r", juce::String(sampleRate), "-p",
                        juce::String(periodFrames)},
                       clientEnvironment()))
    {
        error_ = "jackd could not be started";
        return false;
    }

    // jack_wait returns once the server accepts clients. On a loaded machine it can give up in
    // the moment between the server's registration and its socket: ask again while jackd runs.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + startWaitMs;
    for (;;)
    {
        SpawnedProcess wait;
        const bool up = wait.start({"jack_wait", "--server", name_, "--name", name_ + "-wait", "--wait",
                                    "--timeout", "15"},
                                   clientEnvironment()) &&
                        wait.waitForExit(20000) && wait.exitStatus() == 0;
        if (up && jackd_->isRunning())
            return true;
        if (!jackd_->isRunning() || juce::Time::getMillisecondCounterHiRes() > deadline)
        {
            jackd_->stop();
            error_ = "jackd did not come up: " + jackd_->output() + wait.output();
            return false;
        }
        juce::Thread::sleep(200);
    }
}

void JackServer::stop()
{
    // A server killed before it has cleaned up leaves its registry entry and its files in
    // /dev/shm until the next server of its slot starts: give it time to leave on its own, even
    // on a loaded machine.
    if (jackd_ != nullptr)
        jackd_->stop(stopGraceMs);
    slot_.release();
}
