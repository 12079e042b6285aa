#pragma once

#include "product/FolderRoots.h"

#include <juce_core/juce_core.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

// A folder of its own for one test (made atomically by mkdtemp, so any number of test programs
// can run at once), installed as the process-wide folder roots for the test's lifetime: the
// product's documents, shared data, application data and desktop all lie inside it. The
// previous roots come back and the folder goes away when the test ends.
class ScratchFolderRoots
{
public:
    ScratchFolderRoots()
        : base_(makeScratchFolder())
        , previous_(Zemvia::FolderRoots::setCurrent(std::make_shared<Roots>(base_)))
    {
    }

    ~ScratchFolderRoots()
    {
        Zemvia::FolderRoots::setCurrent(previous_);
        base_.deleteRecursively(false); // links are removed, never followed
    }

    const juce::File& base() const { return base_; }
    juce::File documents() const { return base_.getChildFile(documentsName); }
    juce::File sharedData() const { return base_.getChildFile(sharedDataName); }
    juce::File applicationData() const { return base_.getChildFile(applicationDataName); }
    juce::File desktop() const { return base_.getChildFile(desktopName); }

    // Names with spaces, as on many real systems.
    static constexpr const char* documentsName = "My Documents";
    static constexpr const char* sharedDataName = "Shared Data";
    static constexpr const char* applicationDataName = "Application Data";
    static constexpr const char* desktopName = "Desktop";

private:
    class Roots final : public Zemvia::FolderRoots
    {
    public:
        explicit Roots(juce::File base)
            : base_(std::move(base))
        {
        }

        juce::File getUserDocumentsFolder() const override { return base_.getChildFile(documentsName); }
        juce::File getSharedApplicationDataFolder() const override
        {
            return base_.getChildFile(sharedDataName);
        }
        juce::File getUserApplicationDataFolder() const override
        {
            return base_.getChildFile(applicationDataName);
        }
        juce::File getUserDesktopFolder() const override { return base_.getChildFile(desktopName); }

    private:
        juce::File base_;
    };

    static juce::File makeScratchFolder()
    {
        const auto pattern =
            juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("cavindel-ui-XXXXXX");
        std::string path = pattern.getFullPathName().toStdString();
        std::vector<char> buffer(path.begin(), path.end());
        buffer.push_back('\0');
        // Without a folder of its own a test could only write somewhere shared: stop here.
        if (::mkdtemp(buffer.data()) == nullptr)
        {
            std::perror("mkdtemp");
            std::abort();
        }
        return juce::File(juce::String(buffer.data()));
    }

    juce::File base_;
    std::shared_ptr<const Zemvia::FolderRoots> previous_;

    JUCE_DECLARE_NON_COPYABLE(ScratchFolderRoots)
};
