#include "ui/kit/ShellLauncher.h"

namespace Zemvia
{
bool ShellLauncher::openInDefaultBrowser(const juce::URL& address)
{
    return address.launchInDefaultBrowser();
}

bool ShellLauncher::openWithSystem(const juce::File& file)
{
    return file.startAsProcess();
}
} // namespace Zemvia
