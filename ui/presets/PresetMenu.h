#pragma once

#include "processor/PresetFileWriter.h"
#include "product/ProductFolders.h"
#include "product/ProductInformation.h"
#include "ui/kit/ButtonHamburger.h"
#include "ui/kit/MenuCloseRepaint.h"
#include "ui/kit/ShellLauncher.h"
#include "ui/presets/PresetDialogs.h"
#include "ui/presets/PresetFileName.h"
#include "ui/presets/PresetMenuLookAndFeel.h"
#include "ui/presets/PresetSaveTarget.h"
#include "ui/presets/SaveDialogLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <type_traits>

namespace Zemvia::Fondrel::Menu
{
// The hamburger button in the top bar and its popup menu: saving the active channel's preset,
// opening the preset folder, the manual and the maker's web page, and the editor's size.
//
// Saving never writes where the user has not said: "Save Preset" writes a preset file of the
// user preset folder, over an existing one only after a confirmation, and sends any other path (a channel's
// path comes from the host's project) to "Save Preset As...", which asks before it replaces a file. Every
// write goes through a temporary file; a failed one is shown and changes nothing.
//
// The popup, the boxes and the save dialog answer later; their answers are dropped once this
// component is gone.
template <typename Processor, typename Editor>
class Preset : public juce::Component
{
public:
    enum ItemId
    {
        savePresetItem = 1,
        savePresetAsItem = 2,
        presetFolderItem = 3,
        smallSizeItem = 4,
        mediumSizeItem = 5,
        largeSizeItem = 6,
        extraLargeSizeItem = 7,
        setDefaultSizeItem = 8,
        userManualItem = 9,
        websiteItem = 10,
        sizeSubMenuTitle = 13
    };

    Preset(Processor& processor, Editor& editor, int baseWidthToUse, int baseHeightToUse)
        : audioProcessor_(processor)
        , editor_(editor)
        , baseWidth(baseWidthToUse)
        , baseHeight(baseHeightToUse)
        , itemTexts_{{savePresetItem, "Save Preset"},
                     {savePresetAsItem, "Save Preset As..."},
                     {presetFolderItem, "Go to Preset Folder..."},
                     {smallSizeItem, "Resize to Small"},
                     {mediumSizeItem, "Resize to Medium"},
                     {largeSizeItem, "Resize to Large"},
                     {extraLargeSizeItem, "Resize to X-Large"},
                     {setDefaultSizeItem, "Set current as default"},
                     {userManualItem, "User Manual"},
                     {websiteItem, "Visit Zemvia"},
                     {sizeSubMenuTitle, "User Interface Size"}}
    {
        menuButton_ = std::make_unique<Zemvia::Button::Hamburger>();
        addAndMakeVisible(*menuButton_);
        menuButton_->onClick = [this] { showPresetMenu(); };
    }

    ~Preset() override
    {
        // An open popup would go on drawing with the look-and-feel that goes with this component.
        // Only this menu's popup closes: another instance's, or the host's, stays open. Escape
        // closes the popup with its open sub-menus at once, as it does for the user.
        if (auto* popup = openPopup_.getComponent())
        {
            popup->setLookAndFeel(nullptr);
            popup->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        }
    }

    void resized() override { menuButton_->setBounds(getLocalBounds()); }

    // The menu as the user sees it; built anew each time it opens.
    juce::PopupMenu createPresetMenu()
    {
        juce::PopupMenu menu;
        addItems(menu, {savePresetItem, savePresetAsItem, 0, presetFolderItem, 0, userManualItem, 0,
                        websiteItem, 0});

        juce::PopupMenu sizes;
        addItems(sizes,
                 {smallSizeItem, mediumSizeItem, largeSizeItem, extraLargeSizeItem, 0, setDefaultSizeItem});
        menu.addSubMenu(itemTexts_.at(sizeSubMenuTitle), sizes, true);
        menu.addSeparator();

        menu.setLookAndFeel(&menuLookAndFeel_);
        return menu;
    }

    void showPresetMenu()
    {
        createPresetMenu().showMenuAsync(
            juce::PopupMenu::Options().withTargetComponent(menuButton_.get()).withDeletionCheck(*this),
            [self = SafePointer<Preset>(this)](int result)
            {
                if (self != nullptr)
                    self->handleMenuResult(result);
            });
        // The popup's window becomes modal as it opens.
        openPopup_ = juce::Component::getCurrentlyModalComponent();
        Zemvia::MenuCloseRepaint::watchOpenMenu(*this);
    }

    void handleMenuResult(int itemId)
    {
        switch (itemId)
        {
            case savePresetItem:
                saveOverActivePreset();
                break;
            case savePresetAsItem:
                saveActivePresetAs();
                break;
            case presetFolderItem:
                openPresetFolder();
                break;
            case smallSizeItem:
                resizeEditor(0.7071);
                break;
            case mediumSizeItem:
                resizeEditor(1.0);
                break;
            case largeSizeItem:
                resizeEditor(1.4142);
                break;
            case extraLargeSizeItem:
                resizeEditor(2.0);
                break;
            case setDefaultSizeItem:
                makeCurrentSizeDefault();
                break;
            case userManualItem:
                openUserManual();
                break;
            case websiteItem:
                openWebsite();
                break;
            default:
                break;
        }
    }

    // Writes the current values as the preset file that path denotes (relative paths lie in the
    // user preset folder) and makes path the active channel's preset. A failed write is shown
    // and leaves the channel's path as it was. Replaces an existing file: callers ask first.
    bool savePreset(const juce::String& path)
    {
        const auto target = PresetSaveTarget::resolve(path);
        if (target.isAChildOf(Zemvia::getUserPresetFolder(false)))
            target.getParentDirectory().createDirectory(); // the product's own folder may not exist yet

        const auto written = PresetFileWriter::write(audioProcessor_.createPatchXml(true), target,
                                                     PresetFileWriter::Existing::replace);
        if (!written.ok())
        {
            showNotSaved(written.message);
            return false;
        }

        const int slot = audioProcessor_.getCurrentProgram();
        audioProcessor_.setPresetPath(slot, audioProcessor_.getActiveChannel(slot), path);
        audioProcessor_.presetListNeedsUpdate_ = true;
        if (editor_.topPanel_ != nullptr && editor_.topPanel_->presetList_ != nullptr)
        {
            editor_.topPanel_->presetList_->rescanPresets();
            editor_.topPanel_->presetList_->showPreset(path);
        }
        return true;
    }

    juce::Button& getMenuButton() { return *menuButton_; }

    // Replaceable, so that nothing real is opened in tests.
    PresetDialogs dialogs;
    Zemvia::ShellLauncher shell;
    Zemvia::SaveDialogLauncher saveDialog;

private:
    void addItems(juce::PopupMenu& menu, std::initializer_list<int> ids) const
    {
        for (const int id : ids)
        {
            if (id == 0)
                menu.addSeparator();
            else
                menu.addItem(id, itemTexts_.at(id), true, false);
        }
    }

    juce::String activePresetPath()
    {
        const int slot = audioProcessor_.getCurrentProgram();
        return audioProcessor_.getPresetPath(slot, audioProcessor_.getActiveChannel(slot));
    }

    void saveOverActivePreset()
    {
        const auto path = activePresetPath();
        if (!PresetSaveTarget::canSaveInPlace(path, audioProcessor_.presetFileExtension_))
        {
            saveActivePresetAs();
            return;
        }
        // A new file replaces nothing: only an existing one is worth the question. The file
        // named in the question is the file written, whatever happens meanwhile.
        const auto target = PresetSaveTarget::resolve(path);
        if (target.exists())
            confirmThenSave(target.getFileNameWithoutExtension(), path);
        else
            savePreset(path);
    }

    void saveActivePresetAs()
    {
        const auto folder = Zemvia::getUserPresetFolder(false);
        if (!folder.isDirectory())
            folder.createDirectory();

        fileChooser_ = std::make_unique<juce::FileChooser>(
            "Save", folder, "*." + audioProcessor_.presetFileExtension_, true, false, nullptr);
        saveDialog.launch(*fileChooser_,
                          [self = SafePointer<Preset>(this)](const juce::File& chosen)
                          {
                              if (self != nullptr && chosen.getFileName().isNotEmpty())
                                  self->saveChosenFile(chosen);
                          });
    }

    void saveChosenFile(const juce::File& chosen)
    {
        const auto file = PresetSaveTarget::withExtension(chosen, audioProcessor_.presetFileExtension_);
        // Said before the question about an existing file and before anything is written.
        if (const auto refusal = PresetFileName::refusal(file); refusal.isNotEmpty())
            showNotSaved(refusal);
        else if (file.existsAsFile())
            confirmThenSave(file.getFileNameWithoutExtension(), file.getFullPathName());
        else
            savePreset(file.getFullPathName());
    }

    void confirmThenSave(const juce::String& presetName, const juce::String& path)
    {
        dialogs.confirmOverwrite(presetName, this,
                                 [self = SafePointer<Preset>(this), path](int button)
                                 {
                                     if (self != nullptr && button == Zemvia::Dialogs::yesButton)
                                         self->savePreset(path);
                                 });
    }

    void showNotSaved(const juce::String& reason) { dialogs.showProblem("Preset not saved", reason, this); }

    // Said when the system has no program to open it with: the item would otherwise do nothing.
    void showNotOpened(const juce::String& what, const juce::String& target)
    {
        dialogs.showProblem("Could not open the " + what, "No program was found that opens it:\n" + target,
                            this);
    }

    void openPresetFolder()
    {
        const auto folder = Zemvia::getUserPresetFolder(false);
        if (folder.isDirectory() && !shell.openFile(folder))
            showNotOpened("preset folder", folder.getFullPathName());
    }

    void openUserManual()
    {
        const auto manual = Zemvia::userManualsFolder().getChildFile(Zemvia::productId + " Manual.pdf");
        if (!manual.existsAsFile())
            dialogs.showUserManualNotFound();
        else if (!shell.openFile(manual))
            showNotOpened("user manual", manual.getFullPathName());
    }

    void openWebsite()
    {
        const juce::URL website(Zemvia::makerWebsiteUrl);
        if (!shell.openUrl(website))
            showNotOpened("web page", website.toString(false));
    }

    void resizeEditor(double factor)
    {
        editor_.setSize(juce::roundToInt(baseWidth * factor), juce::roundToInt(baseHeight * factor));
    }

    // The editor's own size: the window around it may add a title bar, borders or a strip of
    // its own, which the next editor would otherwise grow by.
    void makeCurrentSizeDefault()
    {
        editor_.defaultWidth_ = editor_.getWidth();
        editor_.defaultHeight_ = editor_.getHeight();

        if constexpr (std::is_same_v<decltype(editor_.writeSettings()), juce::Result>)
        {
            const auto written = editor_.writeSettings();
            if (written.failed())
                dialogs.showProblem("Default size not saved", written.getErrorMessage(), this);
        }
        else
        {
            editor_.writeSettings();
        }
    }

    Processor& audioProcessor_;
    Editor& editor_;
    int baseWidth;
    int baseHeight;
    LookAndFeel menuLookAndFeel_;
    std::unique_ptr<Zemvia::Button::Hamburger> menuButton_;
    std::unique_ptr<juce::FileChooser> fileChooser_;
    std::map<int, juce::String> itemTexts_;
    SafePointer<juce::Component> openPopup_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Preset)
};
} // namespace Zemvia::Fondrel::Menu
