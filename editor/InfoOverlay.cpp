/*
 * A full-panel image button and an unpainted click area, both plain juce::Button subclasses that
 * fix their own size on construction.
 */
#include "editor/InfoOverlay.h"

#include "editor/images/EmbeddedImages.h"

namespace
{
constexpr int panelWidth = 450;
constexpr int panelHeight = 223;
} // namespace

kGUIReverbVXInfo::kGUIReverbVXInfo()
    : juce::Button(juce::String()),
      overlayImage(juce::ImageCache::getFromMemory(infoOverlayImage, infoOverlayImageSize))
{
    setSize(panelWidth, panelHeight);
}

kGUIReverbVXInfo::~kGUIReverbVXInfo()
{
    overlayImage = juce::Image();
}

void kGUIReverbVXInfo::paintButton(juce::Graphics& g, bool, bool)
{
    // Images are drawn with the opacity of the current colour, so opaque black means full
    // strength, not a tint.
    g.setColour(juce::Colours::black);
    g.drawImage(overlayImage, 0, 0, panelWidth, panelHeight, 0, 0, overlayImage.getWidth(),
                overlayImage.getHeight(), false);
}

kGUIInfoButton::kGUIInfoButton() : juce::Button(juce::String())
{
    setSize(130, 55);
}

void kGUIInfoButton::paintButton(juce::Graphics&, bool, bool) {}
