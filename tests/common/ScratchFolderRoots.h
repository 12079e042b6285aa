#pragma once

#include "common/ScratchFolder.h"
#include "product/FolderRoots.h"

#include <juce_core/juce_core.h>

#include <memory>

// A folder of its own for one test (a ScratchFolder, so any number of test programs can run at
// once), installed as the process-wide folder roots for the test's lifetime: the
// product's documents, shared data, application data and desktop all lie inside it. The
// previous roots come back and the folder goes away when the test ends.
class ScratchFolderRoots
{
public:
    ScratchFolderRoots()
        : previous_(Zemvia::FolderRoots::setCurrent(std::make_shared<Roots>(folder_.get())))
    {
    }

    ~ScratchFolderRoots() { Zemvia::FolderRoots::setCurrent(previous_); }

    const juce::File& base() const { return folder_.get(); }
    juce::File documents() const { return base().getChildFile(documentsName); }
    juce::File sharedData() const { return base().getChildFile(sharedDataName); }
    juce::File applicationData() const { return base().getChildFile(applicationDataName); }
    juce::File desktop() const { return base().getChildFile(desktopName); }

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

    ScratchFolder folder_{"cavindel-roots"};
    std::shared_ptr<const Zemvia::FolderRoots> previous_;

    JUCE_DECLARE_NON_COPYABLE(ScratchFolderRoots)
};
