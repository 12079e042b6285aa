#include "JackToolLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

JackToolLock::JackToolLock(int timeoutMs, const char* name)
{
    const auto path = "/dev/shm/cavindel-jack-" + juce::String(name) + ".lock";
    const int fd = ::open(path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    ::fchmod(fd, 0666); // any user's tests may queue here, whatever their umask
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
        {
            ::close(fd);
            return;
        }
        juce::Thread::sleep(20);
    }
    fd_ = fd;
}

JackToolLock::~JackToolLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the only descriptor drops the lock
}
