#include "KeptFileMode.h"

#include <sys/stat.h>

KeptFileMode::KeptFileMode(const juce::File& replaced)
{
    struct stat status
    {
    };
    // By bytes: a name may not be valid UTF-8.
    if (::stat(replaced.getFullPathName().toStdString().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return;
    // A new file asks for read and write for everyone (666); the mask takes away what the
    // replaced file does not grant.
    previousMask_ = ::umask(static_cast<mode_t>(~status.st_mode & 0777));
    active_ = true;
}

KeptFileMode::~KeptFileMode()
{
    if (active_)
        ::umask(previousMask_);
}
