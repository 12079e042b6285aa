/*
 * Runs one child process with standard input on one pipe and standard output and error merged on
 * another. start forks and execs with the test's environment merged with the given entries; the
 * parent keeps the write end for write and closeInput, and a non-blocking read end that
 * readAvailable drains into collected_. output, waitForOutput and waitForExit all read through
 * readAvailable, while reap records the exit status and clears pid_, which isRunning and stop rely
 * on. stop closes both pipes and leaves the object ready for another start or for the destructor.
 */
#include "SpawnedProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

SpawnedProcess::~SpawnedProcess()
{
    stop();
}

bool SpawnedProcess::start(const juce::StringArray& command, const juce::StringArray& environment)
{
    // A second start is refused while a child is still unreaped, and so is an empty command.
    if (pid_ > 0 || command.isEmpty())
        return false;

    // Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
    std::vector<std::string> argStrings, envStrings;
    for (const auto& a : command)
        argStrings.push_back(a.toStdString());
    for (char** e = environ; *e != nullptr; ++e)
    {
        const juce::String entry(*e);
        // The name keeps its "=": for "HOME=/x" it is "HOME=", so an own entry "HOME=/y" replaces
        // it, while "HOMEDIR=/z" does not.
        const auto name = entry.upToFirstOccurrenceOf("=", true, false);
        bool replaced = false;
        for (const auto& own : environment)
            replaced = replaced || own.startsWith(name);
        if (!replaced)
            envStrings.push_back(*e);
    }
    for (const auto& own : environment)
        envStrings.push_back(own.toStdString());

    std::vector<char*> argv, envp;
    // These pointers point into argStrings and envStrings, so neither vector may change before
    // execvpe.
    for (auto& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    int toChild[2], fromChild[2];
    // With O_CLOEXEC, exec closes every pipe end except those copied onto descriptors 0, 1 and 2,
    // since dup2 leaves the copies without the flag.
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return false;
    if (pipe2(fromChild, O_CLOEXEC) != 0)
    {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return false;
    }

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before prctl took effect would never send the signal; a changed
        // parent id shows it.
        if (getppid() != parent)
            _exit(127);
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        dup2(fromChild[1], STDERR_FILENO);
        setpgid(0, 0);
        execvpe(argv[0], argv.data(), envp.data());
        // Reached only when exec fails; reap then reports 127 as the exit status.
        _exit(127);
    }

    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (child < 0)
    {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return false;
    }
    pid_ = child;
    inputFd_ = toChild[1];
    outputFd_ = fromChild[0];
    fcntl(outputFd_, F_SETFL, fcntl(outputFd_, F_GETFL) | O_NONBLOCK);
    return true;
}

bool SpawnedProcess::reap(bool block)
{
    if (pid_ <= 0)
        return true;
    int status = 0;
    const pid_t result = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (result == pid_)
    {
        // A child killed by a signal gives 128 plus its number: SIGTERM (15) gives 143.
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        return true;
    }
    // ECHILD means no such child is left to wait for; it counts as gone, but exitStatus_ is left
    // unchanged.
    return result < 0 && errno == ECHILD;
}

bool SpawnedProcess::isRunning()
{
    return pid_ > 0 && !reap(false);
}

bool SpawnedProcess::write(const juce::String& text)
{
    if (inputFd_ < 0)
        return false;
    const auto utf8 = text.toStdString();
    size_t done = 0;
    while (done < utf8.size())
    {
        const auto n = ::write(inputFd_, utf8.data() + done, utf8.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void SpawnedProcess::closeInput()
{
    if (inputFd_ >= 0)
        ::close(inputFd_);
    inputFd_ = -1;
}

void SpawnedProcess::readAvailable(int timeoutMs)
{
    if (outputFd_ < 0)
        return;
    pollfd fd{outputFd_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0)
        return;
    char buffer[4096];
    // Reads until the non-blocking pipe is empty (-1) or ends (0); only the end closes the
    // descriptor, and waitForOutput and waitForExit test for that.
    for (;;)
    {
        const auto n = ::read(outputFd_, buffer, sizeof buffer);
        if (n > 0)
            collected_.write(buffer, static_cast<size_t>(n));
        else
        {
            if (n == 0)
            {
                ::close(outputFd_);
                outputFd_ = -1;
            }
            return;
        }
    }
}

juce::String SpawnedProcess::output()
{
    readAvailable(0);
    return collected_.toString();
}

bool SpawnedProcess::waitForOutput(const juce::String& text, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    for (;;)
    {
        if (collected_.toString().contains(text))
            return true;
        const auto left = deadline - juce::Time::getMillisecondCounterHiRes();
        if (left <= 0 || (outputFd_ < 0 && !isRunning()))
            return collected_.toString().contains(text);
        // A poll of at most 100 ms keeps the deadline checked often.
        readAvailable(static_cast<int>(juce::jmin(left, 100.0)));
    }
}

bool SpawnedProcess::waitForExit(int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (isRunning())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        readAvailable(20);
        // With the pipe closed readAvailable returns at once, so the sleep stops a busy loop.
        if (outputFd_ < 0)
            juce::Thread::sleep(20);
    }
    readAvailable(0);
    return true;
}

void SpawnedProcess::stop(int graceMs)
{
    closeInput();
    if (pid_ > 0 && isRunning())
    {
        ::kill(pid_, SIGTERM);
        if (!waitForExit(graceMs))
        {
            ::kill(pid_, SIGKILL);
            // After SIGKILL the blocking wait collects the child, so pid_ is cleared.
            reap(true);
        }
    }
    readAvailable(0);
    if (outputFd_ >= 0)
        ::close(outputFd_);
    outputFd_ = -1;
}
