#pragma once

#include "processor/PatchLoadResult.h"
#include "processor/PresetFileReader.h"
#include "product/ProductFolders.h"
#include "ui/kit/ButtonNext.h"
#include "ui/kit/ButtonPrev.h"
#include "ui/kit/MenuCloseRepaint.h"
#include "ui/presets/DiskEntry.h"
#include "ui/presets/PresetDialogs.h"
#include "ui/presets/PresetDocumentCache.h"
#include "ui/presets/PresetFolderScanner.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <unordered_map>

namespace Zemvia::List
{
// The preset list in the top bar: a combo box of the presets in the user preset folder and its
// sub-folders, showing the preset that the current program's active channel came from (with
// "*" while the values differ from the file), and two arrows over its right end that step to
// the previous or next preset.
//
// A channel's preset path is either a full path or a name relative to the user preset folder
// (every slot starts with "Black Hole.zcvdp"). Files are read only through the processor's
// preset reader, and a file that is not a preset of this product never becomes a channel's
// preset path. A channel whose preset file lies outside the list (saved elsewhere with "Save
// Preset As...") shows that file's name with no item chosen: the list never names a preset the
// values did not come from.
template <typename Processor, typename Editor>
class Preset : public juce::Component
{
public:
    // Reads the folder again whenever the user presses it, so the menu shows what is on disk.
    class ComboBox : public juce::ComboBox
    {
    public:
        explicit ComboBox(Preset& owner)
            : juce::ComboBox(juce::String())
            , owner_(owner)
        {
        }

        void mouseDown(const juce::MouseEvent& e) override
        {
            owner_.rescanPresets();
            juce::ComboBox::mouseDown(e);
        }

        void showPopup() override
        {
            juce::ComboBox::showPopup();
            Zemvia::MenuCloseRepaint::watchOpenMenu(*this);
        }

    private:
        Preset& owner_;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ComboBox)
    };

    Preset(Processor& processor, Editor& editor)
        : audioProcessor_(processor)
        , editor_(editor)
    {
        comboBox_ = std::make_unique<ComboBox>(*this);
        comboBox_->setJustificationType(juce::Justification::centred);
        comboBox_->setBufferedToImage(true);
        addAndMakeVisible(*comboBox_);

        addNavigationButton(std::make_unique<Zemvia::Button::Prev>(), -1);
        addNavigationButton(std::make_unique<Zemvia::Button::Next>(), +1);

        comboBox_->onChange = [this]
        {
            rememberWhatTheBoxShows(); // the pick has arrived
            loadPresetAt(comboBox_->getSelectedItemIndex());
            updateNavigationButtons(comboBox_->getSelectedItemIndex());
        };

        rescanPresets();
    }

    ~Preset() override = default;

    void resized() override
    {
        const int w = getWidth();
        const int h = juce::jmax(0, getHeight() - 6);
        comboBox_->setBounds(0, 3, juce::jmax(0, w), h);
        navigationButtons_[0]->setBounds(w - 30, 3, 12, h);
        navigationButtons_[1]->setBounds(w - 18, 3, 12, h);
    }

    // Reads the folder again and rebuilds the items: at construction, on every press on the
    // combo box and after every save from the preset menu.
    void rescanPresets()
    {
        presetFiles_.clear();
        comboBox_->clear(juce::dontSendNotification);
        refusedIndex_ = -1;
        // A press on the list is the user's way to say "look again": the shown file is read anew.
        documentCache_.forget();

        int counter = 0;
        const auto contents = PresetFolderScanner::scan(presetFolder(), filePattern(), scanLimits);
        addFolderToMenu(*comboBox_->getRootMenu(), contents, counter, presetFiles_);
        // A heading, not an item: it can be neither chosen nor stepped to.
        if (!contents.complete)
            comboBox_->addSectionHeading(notAllListedText());
        indexPresetFiles();

        const auto shown = shownPreset(activePresetPath());
        comboBox_->setSelectedItemIndex(shown.index, juce::dontSendNotification);
        if (shown.index < 0 && shown.file != juce::File())
            comboBox_->setText(shown.file.getFileNameWithoutExtension(), juce::dontSendNotification);
        rememberWhatTheBoxShows();
        updateNavigationButtons(comboBox_->getSelectedItemIndex());
        refreshModifiedMark();
    }

    // The index in the list of the preset that path denotes, else -1 when path denotes a preset
    // file outside the list, else the index of the Init preset, else -1.
    int indexOfPresetPath(const juce::String& path) const { return shownPreset(path).index; }

    // Loads the preset at index into the current program's active channel.
    void loadPresetAt(int index)
    {
        audioProcessor_.controlsNeedUpdate_ = true;
        audioProcessor_.presetListNeedsUpdate_ = true;
        audioProcessor_.updateHostDisplay(juce::AudioProcessor::ChangeDetails()
                                              .withLatencyChanged(true)
                                              .withParameterInfoChanged(true)
                                              .withProgramChanged(true));

        const auto file =
            juce::isPositiveAndBelow(index, presetFiles_.size()) ? presetFiles_[index] : juce::File();
        if (!file.existsAsFile())
            return;

        const auto read = PresetFileReader::read(file);
        const int result = read.ok() ? audioProcessor_.applyPatchXml(read.patch.get(), true)
                                     : static_cast<int>(PatchLoadResult::notAPatch);
        if (result == static_cast<int>(PatchLoadResult::notAPatch) ||
            result == static_cast<int>(PatchLoadResult::wrongProduct))
        {
            refuse(index, file, read.ok() ? notOursReason(result) : read.reason);
            return;
        }

        refusedIndex_ = -1;
        audioProcessor_.setPresetPath(currentSlot(), activeChannel(), file.getFullPathName());
        if (result == static_cast<int>(PatchLoadResult::presetFromNewerVersion))
            dialogs.showNewerVersionWarning(file.getFileName());
    }

    // Marks the active channel's preset with "*" while the live values differ from its file.
    void refreshModifiedMark()
    {
        if (pickIsOnItsWay())
            return;
        const auto [index, file] = shownPreset(activePresetPath());
        if (!file.existsAsFile())
            return;

        const auto name = file.getFileNameWithoutExtension();
        const auto* document = documentCache_.get(file);
        if (document != nullptr && audioProcessor_.differsFromPatch(document))
            showItemText(index, name + "*");
        else if (comboBox_->getText() != name)
            showItemText(index, name);
    }

    // Shows the name of the preset that path denotes (empty when it denotes none).
    void showPreset(const juce::String& path)
    {
        if (pickIsOnItsWay())
            return;
        comboBox_->setText(shownPreset(path).file.getFileNameWithoutExtension(), juce::dontSendNotification);
        rememberWhatTheBoxShows();
    }

    void updateNavigationButtons(int itemIndex)
    {
        const int lastIndex = comboBox_->getNumItems() - 1;
        const bool atStart = itemIndex == 0;
        const bool atEnd = !atStart && itemIndex == lastIndex;
        navigationButtons_[0]->setEnabled(!atStart);
        navigationButtons_[1]->setEnabled(!atEnd);
    }

    // The message boxes the list shows; replaceable.
    PresetDialogs dialogs;
    // How far the scan of the preset folder may go; replaceable.
    PresetFolderScanner::Limits scanLimits;

    // The last row of a list that the scan's limits cut short.
    static juce::String notAllListedText()
    {
        return juce::String::fromUTF8("\u2026 more presets not listed");
    }

    const juce::Array<juce::File>& getPresetFiles() const { return presetFiles_; }
    juce::ComboBox& getComboBox() { return *comboBox_; }
    juce::Button& getPreviousButton() { return *navigationButtons_[0]; }
    juce::Button& getNextButton() { return *navigationButtons_[1]; }

private:
    void addNavigationButton(std::unique_ptr<juce::Button> button, int step)
    {
        auto* added = navigationButtons_.add(std::move(button));
        addAndMakeVisible(added);
        added->onClick = [this, step] { stepBy(step); };
    }

    // The menu of one folder: sub-menus for its sub-folders (their presets first), then its own
    // presets. Item IDs count up in that order, so an item's ID is its index in files plus one,
    // and an empty sub-folder appears as a disabled entry without an ID.
    static void addFolderToMenu(juce::PopupMenu& menu, const PresetFolderContents& folder, int& counter,
                                juce::Array<juce::File>& files)
    {
        for (const auto& subFolder : folder.subFolders)
        {
            juce::PopupMenu subMenu;
            addFolderToMenu(subMenu, subFolder, counter, files);
            menu.addSubMenu(subFolder.name, subMenu, true);
        }
        for (const auto& preset : folder.presets)
        {
            menu.addItem(++counter, preset.getFileNameWithoutExtension(), true, false);
            files.add(preset);
        }
    }

    struct ShownPreset
    {
        int index = -1; // in the list; -1 for a file outside it
        juce::File file;
    };

    // What the list shows for a channel's preset path: the listed preset it denotes, else the
    // preset file it denotes outside the list, else the Init preset, else nothing. A file outside
    // the list is looked at without opening it: a channel's path may name anything.
    ShownPreset shownPreset(const juce::String& path) const
    {
        const auto file = presetFolder().getChildFile(path);
        if (const int index = indexOfFile(file); index >= 0)
            return {index, presetFiles_[index]};
        if (path.isNotEmpty() && file.hasFileExtension(audioProcessor_.presetFileExtension_) &&
            DiskEntry::of(file).isRegularFile())
            return {-1, file};
        const auto init = Zemvia::getInitPresetFile(audioProcessor_.presetFileExtension_, false);
        const int initIndex = indexOfFile(init);
        return {initIndex, initIndex >= 0 ? init : juce::File()};
    }

    // The refresh looks a path up many times a second, in lists of thousands of presets.
    void indexPresetFiles()
    {
        indexByPath_.clear();
        for (int i = 0; i < presetFiles_.size(); ++i)
            indexByPath_.emplace(pathKey(presetFiles_.getReference(i)), i); // keeps the first
    }

    int indexOfFile(const juce::File& file) const
    {
        const auto found = indexByPath_.find(pathKey(file));
        return found != indexByPath_.end() ? found->second : -1;
    }

    // Equal for files that the framework's file comparison takes as equal.
    static juce::String pathKey(const juce::File& file)
    {
        return juce::File::areFileNamesCaseSensitive() ? file.getFullPathName()
                                                       : file.getFullPathName().toLowerCase();
    }

    void stepBy(int step)
    {
        // After a refused file the steps go on from it, so that a broken file cannot stop them.
        const auto path = activePresetPath();
        const int from =
            refusedIndex_ >= 0 && path == refusedOverPath_ ? refusedIndex_ : indexOfPresetPath(path);
        // Loaded within the press: a change message left for later would let the editor's refresh
        // show the preset still loaded in between, which the late load would then take for the
        // user's choice, and a second quick press would step from the same preset again.
        comboBox_->setSelectedItemIndex(from + step, juce::sendNotificationSync);
    }

    void refuse(int index, const juce::File& file, const juce::String& reason)
    {
        refusedIndex_ = index;
        refusedOverPath_ = activePresetPath();
        showPreset(refusedOverPath_);
        dialogs.showProblem(file.getFileName(), "This preset could not be loaded: " + reason + ".", nullptr);
    }

    static juce::String notOursReason(int result)
    {
        return result == static_cast<int>(PatchLoadResult::wrongProduct) ? "it was made for another product"
                                                                         : "it is not a preset document";
    }

    void showItemText(int index, const juce::String& text)
    {
        if (index >= 0)
            comboBox_->changeItemText(index + 1, text);
        comboBox_->setText(text, juce::dontSendNotification);
        rememberWhatTheBoxShows();
    }

    // The box selects what the user picks from its menu or steps to with the keys at once, but
    // tells the list only in a message of its own. Until that message has come, the box keeps
    // the pick: were the refresh to show the preset still loaded in between, the late message
    // would load that one instead of the user's choice.
    void rememberWhatTheBoxShows()
    {
        shownItemId_ = selectedItemId();
        shownText_ = comboBox_->getText();
    }

    bool pickIsOnItsWay() const
    {
        return selectedItemId() != shownItemId_ || comboBox_->getText() != shownText_;
    }

    // The box's own record of its selection; asking for it does not search the items.
    int selectedItemId() const { return comboBox_->getSelectedIdAsValue().getValue(); }

    juce::File presetFolder() const { return Zemvia::getUserPresetFolder(false); }
    juce::String filePattern() const { return "*." + audioProcessor_.presetFileExtension_; }
    int currentSlot() const { return audioProcessor_.getCurrentProgram(); }
    int activeChannel() const { return audioProcessor_.getActiveChannel(currentSlot()); }
    juce::String activePresetPath() const
    {
        return audioProcessor_.getPresetPath(currentSlot(), activeChannel());
    }

    Processor& audioProcessor_;
    [[maybe_unused]] Editor& editor_;
    juce::OwnedArray<juce::Button> navigationButtons_;
    juce::Array<juce::File> presetFiles_;
    std::unique_ptr<ComboBox> comboBox_;

    std::unordered_map<juce::String, int> indexByPath_;
    PresetDocumentCache documentCache_;
    int refusedIndex_ = -1;
    juce::String refusedOverPath_;
    int shownItemId_ = 0;
    juce::String shownText_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Preset)
};
} // namespace Zemvia::List
