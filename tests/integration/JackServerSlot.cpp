#include "JackServerSlot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Where JACK keeps its registry, so the slots are counted per registry; /tmp where there is
// no /dev/shm.
juce::File slotFile(int slot)
{
    const juce::File shm("/dev/shm");
    const auto folder = shm.isDirectory() ? shm : juce::File("/tmp");
    return folder.getChildFile("cavindel-jack-slot-" + juce::String(slot) + ".lock");
}

// The file descriptor of the locked slot, or -1 when it is taken.
int trySlot(int slot)
{
    const auto path = slotFile(slot).getFullPathName();
    const int fd = ::open(path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    ::fchmod(fd, 0666); // any user's tests may queue here, whatever their umask
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    ::close(fd);
    return -1;
}
} // namespace

JackServerSlot::~JackServerSlot()
{
    release();
}

bool JackServerSlot::acquire(int timeoutMs)
{
    if (fd_ >= 0)
        return true;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    juce::Random random;
    for (;;)
    {
        for (int slot = 0; slot < slots; ++slot)
        {
            fd_ = trySlot(slot);
            if (fd_ >= 0)
            {
                index_ = slot;
                return true;
            }
        }
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        // Waiters poll at different moments, so one freed slot does not wake them all at once.
        juce::Thread::sleep(100 + random.nextInt(200));
    }
}

void JackServerSlot::release()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the only descriptor drops the lock
    fd_ = -1;
    index_ = -1;
}
