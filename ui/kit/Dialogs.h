#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The kit's message boxes: the system's own, shown asynchronously. A callback receives the
// index of the pressed button in the order the buttons are listed ("OK": 0; "YES": 0, "NO": 1),
// on the message thread, and never once the associated component is gone.
namespace Zemvia::Dialogs
{
using Callback = std::function<void(int buttonIndex)>;

// What two of the fixed messages name. The kit knows no product: the program that shows these
// boxes defines productTexts() (this plug-in's: ui/presets/DialogProductTexts.cpp).
struct ProductTexts
{
    juce::String productName;     // the newer-version warning; the title of the missing manual's box
    juce::String downloadPageUrl; // where the newer-version warning sends the user
};
const ProductTexts& productTexts();

inline constexpr int yesButton = 0;
inline constexpr int noButton = 1;

void showOkBox(const juce::String& title, const juce::String& message, juce::Component* associatedComponent,
               Callback callback, int iconType);
void showYesNoBox(const juce::String& title, const juce::String& message,
                  juce::Component* associatedComponent, Callback callback);

void showNewerVersionWarning(const juce::String& title, juce::Component* associatedComponent,
                             Callback callback);
void confirmOverwritePreset(const juce::String& presetName, juce::Component* associatedComponent,
                            Callback callback);
void showUserManualNotFound(juce::Component* associatedComponent);
void showImpulseResponsePathTooLong(juce::Component* associatedComponent);
void showImpulseResponseFormatNotRecognised(juce::Component* associatedComponent);
void showCloseButNoCigar(const juce::String& message, juce::Component* associatedComponent);
void showPleaseTryAgain(const juce::String& message, juce::Component* associatedComponent);

// What the framework reports for a box of numButtons buttons, as the index of the pressed
// button in the order they were listed. The platforms differ; this is the one place that knows.
int buttonIndexFromFrameworkResult(int frameworkResult, int numButtons);
} // namespace Zemvia::Dialogs
