/*
 * Paints the backdrop picture and wraps a child label that shows the version text. Both components
 * size themselves in their constructors. For the version text the order matters: setSize calls
 * resized, which places the label through its pointer, so the label must exist by then.
 */
#include "editor/PanelBackground.h"

#include "editor/images/EmbeddedImages.h"

#include <cstdint>

namespace
{
constexpr int panelWidth = 450;
constexpr int panelHeight = 223;

constexpr int labelWidth = 70;
constexpr int labelHeight = 20;
constexpr std::uint32_t versionTextColour = 0xfffbfbfb;
} // namespace

kGUIDuskfieldBg::kGUIDuskfieldBg()
    : panelImage(juce::ImageCache::getFromMemory(backgroundImage, backgroundImageSize))
{
    setSize(panelWidth, panelHeight);
}

kGUIDuskfieldBg::~kGUIDuskfieldBg()
{
    panelImage = juce::Image();
}

void kGUIDuskfieldBg::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
    g.setColour(juce::Colours::black);
    g.drawImageWithin(panelImage, 0, 0, panelWidth, panelHeight, juce::RectanglePlacement::centred,
                      false);
}

void kGUIDuskfieldBg::resized() {}

kGUIPluginVersion::kGUIPluginVersion()
{
    textLabel = std::make_unique<juce::Label>("new label", "R1.0.0");
    addAndMakeVisible(*textLabel);
    // The look-and-feel matches "Verdana" to an installed family.
    textLabel->setFont(juce::Font("Verdana", 16.6f, juce::Font::plain));
    textLabel->setJustificationType(juce::Justification::centredLeft);
    textLabel->setEditable(false, false, false);
    textLabel->setColour(juce::Label::textColourId, juce::Colour(versionTextColour));
    // Kept last because it triggers resized, which dereferences textLabel.
    setSize(labelWidth, labelHeight);
}

kGUIPluginVersion::~kGUIPluginVersion()
{
    // The label goes before the component it is a child of.
    textLabel.reset();
}

void kGUIPluginVersion::setVersionText(const juce::String& text)
{
    textLabel->setText(text, juce::dontSendNotification);
}

// Nothing to draw here, since the child label paints the text itself.
void kGUIPluginVersion::paint(juce::Graphics&) {}

void kGUIPluginVersion::resized()
{
    // The label keeps its fixed size even if the component is given other bounds.
    textLabel->setBounds(0, 0, labelWidth, labelHeight);
}
