#pragma once

#include "product/ProductInformation.h"
#include "ui/about/AboutContentDrawing.h"
#include "ui/kit/AnimationScrollingString.h"
#include "ui/kit/AnimationStrip.h"
#include "ui/kit/GuiKitHeaderConstants.h"

#include <BinaryData.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Zemvia::Fondrel::About
{
// The About box's content: the animated logo (a link to the maker's web site), the product's
// name, version and legal lines and the credited names scrolling upward. It is sized and laid
// out by the editor's scale; the editor type gives it with getGuiScale().
template <typename Editor>
class Content : public juce::Component
{
public:
    Content(Editor* editor, bool showFftCredit)
        : editor_(editor)
        , logoStrip_(std::make_unique<Animation::Strip>(
              imageFromMemory(BinaryData::logostrip_png, BinaryData::logostrip_pngSize), logoFrameHeight))
        , creditsScroller_(std::make_unique<Animation::ScrollingString>(creditsNames))
        , baseSizes_(makeBaseSizes())
        , showFftCredit_(showFftCredit)
    {
        addAndMakeVisible(*logoStrip_);
        logoStrip_->setUrl(makerWebsiteUrl);

        creditsScroller_->setFont(juce::Font(openSansRegularTypeface()));
        addAndMakeVisible(*creditsScroller_);

        scaledSizes_ = baseSizes_;
        const float scale = currentScale();
        setSize(static_cast<int>(baseWidth * scale), static_cast<int>(baseHeight * scale));
    }

    ~Content() override
    {
        creditsScroller_.reset();
        logoStrip_.reset();
    }

    void resized() override
    {
        const float scale = currentScale();
        scaledSizes_ = scaleSizes(baseSizes_, scale);
        layout_ = layOut(getLocalBounds(), scaledSizes_);
        logoStrip_->setBounds(layout_[logoArea]);
        creditsScroller_->setBounds(layout_[creditsArea]);
        creditsScroller_->setScale(scale);
    }

    void paint(juce::Graphics& g) override
    {
        paintContent(g, getLocalBounds(), layout_, scaledSizes_, showFftCredit_);
    }

    // The content's own size at scale 1.
    static constexpr float baseWidth = 460.0f;
    static constexpr float baseHeight = 350.0f;
    static constexpr int logoFrameHeight = 240;

    const juce::Array<juce::Rectangle<int>>& getLayout() const { return layout_; }
    Animation::Strip& getLogoStrip() { return *logoStrip_; }
    Animation::ScrollingString& getCreditsScroller() { return *creditsScroller_; }

private:
    // The editor's scale while the editor exists; the box is deleted with the editor, yet a
    // layout that runs on the way out keeps the last scale instead of reading a dead editor.
    float currentScale()
    {
        if (editor_ != nullptr)
            lastScale_ = editor_->getGuiScale();
        return lastScale_;
    }

    juce::Component::SafePointer<Editor> editor_;
    juce::Array<juce::Rectangle<int>> layout_;
    std::unique_ptr<Animation::Strip> logoStrip_;
    std::unique_ptr<Animation::ScrollingString> creditsScroller_;
    juce::Array<float> baseSizes_;
    juce::Array<float> scaledSizes_;
    bool showFftCredit_;
    float lastScale_ = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Content)
};
} // namespace Zemvia::Fondrel::About
