/*
 * Paints the editor and its About box off-screen into images and saves them as PNG files. Each
 * picture gets its own fresh processor, whose GUI scale, settings-panel flag and sync parameter
 * are set before the editor is created, so the editor opens in that state. writeAll goes through
 * the fixed list of views and then the two About-box scales. It keeps going after a failed file
 * and reports only whether all of them succeeded.
 */
#include "EditorSnapshots.h"

#include "plugin/PluginEntryPoints.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "ui/about/AboutContent.h"
#include "ui/editor/FondrelCavindelAudioProcessorEditor.h"

#include <iostream>

namespace
{
bool writePng(const juce::Image& image, const juce::File& file)
{
    // Deleted first because FileOutputStream appends to an existing file rather than replacing it.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    // The flush comes before the status check, so an error from the final write is still reported.
    return out.openedOk() && png.writeImageToStream(image, out) && (out.flush(), out.getStatus().wasOk());
}
} // namespace

const std::vector<EditorSnapshots::EditorView>& EditorSnapshots::standardViews()
{
    static const std::vector<EditorView> views{
        {"editor-scale1.png", 1.0f, false, false},
        {"editor-scale1-settings.png", 1.0f, true, false},
        {"editor-scale1-settings-sync.png", 1.0f, true, true},
        {"editor-scale2.png", 2.0f, false, false},
        {"editor-scale2-settings-sync.png", 2.0f, true, true},
    };
    return views;
}

juce::Image EditorSnapshots::paintEditor(const EditorView& view)
{
    FondrelCavindelAudioProcessor processor{PluginEntryPoints::createEditor};
    processor.guiScale_ = view.scale;
    processor.settingsPanelVisible_ = view.settingsPanelShown;
    processor.getParameters()[kSyncOn]->setValueNotifyingHost(view.syncOn ? 1.0f : 0.0f);

    // Declared after the processor, so the editor is destroyed first when the function returns.
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    // What the first refresh after the switch shows.
    if (auto* timer = dynamic_cast<juce::Timer*>(editor.get()))
        timer->timerCallback();
    // Captured at scale factor 1 over the editor's own bounds, so the image has the editor's
    // logical size.
    return editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
}

juce::Image EditorSnapshots::paintAboutBox(float scale)
{
    FondrelCavindelAudioProcessor processor{PluginEntryPoints::createEditor};
    processor.guiScale_ = scale;
    std::unique_ptr<FondrelCavindelAudioProcessorEditor> editor(
        dynamic_cast<FondrelCavindelAudioProcessorEditor*>(processor.createEditorIfNeeded()));

    Zemvia::Fondrel::About::Content<FondrelCavindelAudioProcessorEditor> content(editor.get(), false);
    // The window gives its content the rows of the title bar it no longer shows.
    content.setSize(content.getWidth(), content.getHeight() + titleBarRows);
    // A cleared ARGB image that is then filled black to stand in for the window background.
    juce::Image image(juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::black);
    content.paintEntireComponent(g, false);
    return image;
}

bool EditorSnapshots::writeAll(const juce::File& folder)
{
    // Also succeeds when the folder already exists.
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << '\n';
        return false;
    }

    bool ok = true;
    // A failure is recorded rather than returned, so every remaining image is still attempted.
    const auto write = [&](const juce::Image& image, const char* name)
    {
        const auto file = folder.getChildFile(name);
        if (!writePng(image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << '\n';
            ok = false;
        }
    };

    for (const auto& view : standardViews())
        write(paintEditor(view), view.fileName);
    write(paintAboutBox(1.0f), "about-scale1.png");
    write(paintAboutBox(2.0f), "about-scale2.png");
    return ok;
}
