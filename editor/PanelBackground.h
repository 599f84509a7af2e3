#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The panel's background picture, under every other control. White shows
// wherever the image does not: beyond its 450 x 223, or everywhere when the
// image could not be decoded.
class kGUIDuskfieldBg final : public juce::Component
{
public:
    kGUIDuskfieldBg();
    ~kGUIDuskfieldBg() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Image panelImage;
};

// The version text that completes the information page's "Version:" line:
// a near-white label of 70 x 20 at the top left, not editable.
class kGUIPluginVersion final : public juce::Component
{
public:
    kGUIPluginVersion();
    ~kGUIPluginVersion() override;

    // Tells none of the label's listeners.
    void setVersionText(const juce::String& text);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::Label> textLabel;
};
