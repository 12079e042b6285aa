#pragma once

#include "ui/about/AboutContent.h"
#include "ui/about/AboutDialogWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia::Fondrel::About
{
// Opens the About box, modal and centred on the editor, sized by the editor's scale. It closes
// on Escape, when it loses the focus, when the editor dismisses what is modal, and is deleted
// at the latest with the editor. The window owns the content.
template <typename Editor>
void showAboutBox(Editor* editor, bool showFftCredit)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = {};
    options.content.setOwned(new Content<Editor>(editor, showFftCredit));
    options.dialogBackgroundColour = juce::Colours::black;
    options.componentToCentreAround = editor;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    const float desktopScale =
        editor != nullptr ? juce::Component::getApproximateScaleFactorForComponent(editor) : 1.0f;
    auto window = std::make_unique<DialogWindow>(options.dialogTitle, options.dialogBackgroundColour,
                                                 options.escapeKeyTriggersCloseButton, true, desktopScale);
    window->setUsingNativeTitleBar(false);
    window->setAlwaysOnTop(true);
    window->setContentOwned(options.content.release(), true);
    window->centreAroundComponent(editor, window->getWidth(), window->getHeight());
    window->setResizable(false, false);
    // No title bar and so no close button; the rows the window was fitted with go to the content.
    window->setTitleBarHeight(0);
    if (editor != nullptr)
        window->closeWith(*editor);

    // From here the framework owns the window and deletes it when its modal state ends.
    window.release()->enterModalState(true, nullptr, true);
}
} // namespace Zemvia::Fondrel::About
