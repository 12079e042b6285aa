#include "ui/kit/Dialogs.h"

#include "ui/kit/TextRunBreaker.h"

namespace Zemvia::Dialogs
{
namespace
{
// Hands the pressed button on as its index, and only while the component that asked still
// exists: the callbacks of our callers act on that component.
std::function<void(int)> deliverTo(juce::Component* associatedComponent, Callback callback, int numButtons)
{
    const bool needsComponent = associatedComponent != nullptr;
    return [owner = juce::Component::SafePointer<juce::Component>(associatedComponent), needsComponent,
            callback = std::move(callback), numButtons](int frameworkResult)
    {
        if (needsComponent && owner == nullptr)
            return;
        callback(buttonIndexFromFrameworkResult(frameworkResult, numButtons));
    };
}

#if JUCE_LINUX || JUCE_BSD
// The framework draws the box here, and wraps its text only at spaces: a path in it would run
// past the right edge. Runs without a space are broken to this width, which fits into the text
// area of every box on a screen 800 pixels wide (a box takes up to 70% of the screen, and its
// text starts beside an icon 80 pixels wide).
constexpr float widestUnbrokenRun = 400.0f;

juce::MessageBoxOptions withLongRunsBroken(const juce::MessageBoxOptions& options)
{
    auto* owner = options.getAssociatedComponent();
    auto& lookAndFeel =
        owner != nullptr ? owner->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
    return options
        .withTitle(TextRunBreaker::breakLongRuns(options.getTitle(), lookAndFeel.getAlertWindowTitleFont(),
                                                 widestUnbrokenRun))
        .withMessage(TextRunBreaker::breakLongRuns(
            options.getMessage(), lookAndFeel.getAlertWindowMessageFont(), widestUnbrokenRun));
}
#else
// The system's own boxes wrap their text themselves.
const juce::MessageBoxOptions& withLongRunsBroken(const juce::MessageBoxOptions& options)
{
    return options;
}
#endif

void show(const juce::MessageBoxOptions& plainOptions, Callback callback)
{
    const auto options = withLongRunsBroken(plainOptions);
    if (!callback)
    {
        juce::NativeMessageBox::showAsync(options,
                                          static_cast<juce::ModalComponentManager::Callback*>(nullptr));
        return;
    }
    juce::NativeMessageBox::showAsync(
        options, deliverTo(options.getAssociatedComponent(), std::move(callback), options.getNumButtons()));
}

void showWarning(const juce::String& title, const juce::String& message, juce::Component* associatedComponent)
{
    showOkBox(title, message, associatedComponent, {},
              static_cast<int>(juce::MessageBoxIconType::WarningIcon));
}
} // namespace

int buttonIndexFromFrameworkResult(int frameworkResult, int numButtons)
{
#if JUCE_LINUX || JUCE_BSD
    // Drawn as the framework's own alert window: a two-button box is treated as OK/Cancel and
    // answers 1 for the first button and 0 for the second or for Escape; a one-button box
    // always answers 0.
    if (numButtons == 2)
        return frameworkResult == 1 ? 0 : 1;
    return frameworkResult;
#else
    // The Windows task dialog and the macOS alert answer with the button's index.
    juce::ignoreUnused(numButtons);
    return frameworkResult;
#endif
}

void showOkBox(const juce::String& title, const juce::String& message, juce::Component* associatedComponent,
               Callback callback, int iconType)
{
    show(juce::MessageBoxOptions()
             .withTitle(title)
             .withIconType(static_cast<juce::MessageBoxIconType>(iconType))
             .withMessage(message)
             .withButton("OK")
             .withAssociatedComponent(associatedComponent),
         std::move(callback));
}

void showYesNoBox(const juce::String& title, const juce::String& message,
                  juce::Component* associatedComponent, Callback callback)
{
    show(juce::MessageBoxOptions()
             .withTitle(title)
             .withIconType(juce::MessageBoxIconType::QuestionIcon)
             .withMessage(message)
             .withButton("YES")
             .withButton("NO")
             .withAssociatedComponent(associatedComponent),
         std::move(callback));
}

void showNewerVersionWarning(const juce::String& title, juce::Component* associatedComponent,
                             Callback callback)
{
    showOkBox(title,
              "was made using a newer version of " + productTexts().productName +
                  "\nTo use this preset correctly, please install the newest version from: \n" +
                  productTexts().downloadPageUrl,
              associatedComponent, std::move(callback),
              static_cast<int>(juce::MessageBoxIconType::WarningIcon));
}

void confirmOverwritePreset(const juce::String& presetName, juce::Component* associatedComponent,
                            Callback callback)
{
    showYesNoBox(presetName + " is already exist.", "Are you sure you want to overwrite this preset?",
                 associatedComponent, std::move(callback));
}

void showUserManualNotFound(juce::Component* associatedComponent)
{
    showWarning(productTexts().productName, "User Manual not found", associatedComponent);
}

void showImpulseResponsePathTooLong(juce::Component* associatedComponent)
{
    showWarning("Impulse Response file name or location is too long",
                "Please choose another location with shorter name or location.", associatedComponent);
}

void showImpulseResponseFormatNotRecognised(juce::Component* associatedComponent)
{
    showWarning("Impulse Response file format not recognised", "Please choose another file.",
                associatedComponent);
}

void showCloseButNoCigar(const juce::String& message, juce::Component* associatedComponent)
{
    showWarning("Close, but no cigar.", message, associatedComponent);
}

void showPleaseTryAgain(const juce::String& message, juce::Component* associatedComponent)
{
    showWarning("Please try again", message, associatedComponent);
}
} // namespace Zemvia::Dialogs
