#pragma once

#include <string>

// A home folder of the benchmark's own for as long as the program runs. The processor and the
// plug-ins it loads look for settings and preset folders under the home folder, and may create
// them: pointing HOME, the XDG folders and TMPDIR into a fresh folder (mkdtemp under /tmp) keeps
// the benchmark away from the user's files. Everything in it is removed when the object goes.
// Create it first thing in main, before any framework call reads those variables.
class ScratchHome
{
public:
    ScratchHome();
    ~ScratchHome();

    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    // False when no folder could be made; the program must not go on then.
    bool isValid() const { return !root_.empty(); }

private:
    std::string root_;
};
