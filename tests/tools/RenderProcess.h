#pragma once

#include "ScopedFileSizeLimit.h"
#include "common/WaitFor.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The built cavindel-render program, run as a user runs it.
namespace RenderProcess
{
struct Run
{
    int exitCode = -1;
    juce::String output; // standard output and standard error together
};

// fileSizeLimit: the largest file the program may write (see ScopedFileSizeLimit), 0 for none.
inline Run run(const juce::StringArray& args, juce::int64 fileSizeLimit = 0)
{
    // Through a shell, whose exit status tells a crash (128 + the signal) where the framework's
    // exit code would say 0; a program caught in a loop is stopped after a minute of work.
    juce::StringArray command{"/bin/sh", "-c", "ulimit -t 60; \"$0\" \"$@\"", CAVINDEL_RENDER_BINARY};
    command.addArray(args);
    juce::ChildProcess process;
    Run run;
    std::optional<ScopedFileSizeLimit> limit;
    if (fileSizeLimit > 0)
        limit.emplace(static_cast<rlim_t>(fileSizeLimit));
    const bool started =
        process.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    limit.reset();
    if (!started)
    {
        run.output = "could not start " + command[0];
        return run;
    }
    run.output = process.readAllProcessOutput();
    if (!process.waitForProcessToFinish(120000))
    {
        process.kill();
        run.output << "\n(timed out)";
        return run;
    }
    run.exitCode = static_cast<int>(process.getExitCode());
    return run;
}

// The program started directly, with the signals a user's shell leaves it (every one at its
// default, none blocked), so that signals sent to it and those the system raises reach the
// program itself. What it prints goes to a pipe, read while it is waited for. A program still
// running when the object goes is killed.
class Spawned
{
public:
    // fileSizeLimit: as for run(), 0 for none.
    explicit Spawned(std::vector<std::string> args, rlim_t fileSizeLimit = 0)
    {
        args.insert(args.begin(), CAVINDEL_RENDER_BINARY);
        std::vector<char*> argv;
        for (auto& word : args)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return;
        output_ = pipe[0];
        ::fcntl(output_, F_SETFL, O_NONBLOCK);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

        std::optional<ScopedFileSizeLimit> limit;
        if (fileSizeLimit > 0)
            limit.emplace(fileSizeLimit);
        if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0)
            pid_ = -1;
        limit.reset();

        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
    }

    ~Spawned()
    {
        if (isRunning())
        {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
        if (output_ >= 0)
            ::close(output_);
    }

    bool started() const { return pid_ > 0; }
    void signal(int number) const { ::kill(pid_, number); }

    // Whether the program ended within timeoutMs.
    bool waitForEnd(int timeoutMs)
    {
        return testwait::waitFor(
            [this]
            {
                readOutput();
                if (isRunning() && ::waitpid(pid_, &status_, WNOHANG) == pid_)
                    ended_ = true;
                return ended_;
            },
            timeoutMs);
    }

    // Once it has ended: the exit status, or -1 when a signal ended it.
    int exitCode() const { return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
    // Once it has ended: the signal that ended it, or 0.
    int endingSignal() const { return ended_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }

    juce::String output()
    {
        readOutput();
        return juce::String::fromUTF8(printed_.data(), static_cast<int>(printed_.size()));
    }

private:
    bool isRunning() const { return started() && !ended_; }

    void readOutput()
    {
        char piece[4096];
        for (ssize_t got; output_ >= 0 && (got = ::read(output_, piece, sizeof piece)) > 0;)
            printed_.append(piece, static_cast<size_t>(got));
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int status_ = 0;
    bool ended_ = false;
    std::string printed_;

    JUCE_DECLARE_NON_COPYABLE(Spawned)
};
} // namespace RenderProcess
