/*
 * Puts the finished images together as a picture of the editor, first at panel size and then
 * enlarged. The places are written out here instead of being taken from Layout.h, so a move there
 * has to be repeated here. The version is painted by a real juce::Label, so JUCE's GUI has to be
 * initialised before the info page is drawn.
 */
#include "editor/artwork/Preview.h"

#include "editor/artwork/ArtText.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace artwork
{
namespace
{
constexpr int width = 450;
constexpr int height = 223;
constexpr int zoom = 3;

// One half of a two-state switch image at its place on the panel.
void drawSwitch(juce::Graphics& g, const juce::Image& image, int x, int y, bool on)
{
    // The upper half is the off picture, the lower the on picture: the power switch, 38 high, is
    // read from row 0 or from row 19.
    const int half = image.getHeight() / 2;
    g.drawImage(image, x, y, image.getWidth(), half, 0, on ? half : 0, image.getWidth(), half);
}

// listenerFrame has to be 0..64, the frames the strip holds.
juce::Image panelWithControls(const Artwork& art, bool on, int listenerFrame)
{
    juce::Image panel(juce::Image::ARGB, width, height, true);
    juce::Graphics g(panel);
    g.drawImageAt(art.background, 0, 0);
    drawSwitch(g, art.powerSwitch, 30, 17, on);
    drawSwitch(g, art.inputSwitch, 92, 17, on);
    drawSwitch(g, art.inputSwitch, 128, 17, on);
    drawSwitch(g, art.stereoSwitch, 116, 22, on);

    // Where the value bars lie: their outline, black at alpha 0x50.
    g.setColour(juce::Colour(0x50000000));
    for (const auto& bar : {juce::Rectangle<int>(32, 113, 121, 12),
                            {164, 113, 121, 12},
                            {296, 113, 121, 12},
                            {32, 143, 121, 12},
                            {164, 143, 121, 12},
                            {296, 143, 121, 12},
                            {296, 21, 121, 12}})
        g.drawRect(bar.withWidth(bar.getWidth() / 2), 1);

    constexpr int frameHeight = 61;
    g.drawImage(art.listenerStrip, 296, 37, 121, frameHeight, 0, listenerFrame * frameHeight, 121,
                frameHeight);
    return panel;
}

juce::Image zoomed(const juce::Image& panel)
{
    juce::Image image(juce::Image::ARGB, zoom * width, zoom * height, true);
    juce::Graphics g(image);
    // Low quality takes the nearest pixel, so each one becomes a sharp 3 x 3 block instead of
    // blending with its neighbours.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(panel, juce::AffineTransform::scale(static_cast<float>(zoom)));
    return image;
}

juce::Image overlayWithVersion(const Artwork& art)
{
    juce::Image page(juce::Image::ARGB, width, height, true);
    juce::Graphics g(page);
    g.drawImageAt(art.infoOverlay, 0, 0);

    // The version label as the editor shows it over the page.
    juce::Label label({}, "R1.2.1");
    label.setFont(matchedFont("Verdana", 16.6f, juce::Font::plain));
    label.setJustificationType(juce::Justification::centredLeft);
    label.setColour(juce::Label::textColourId, juce::Colour(0xfffbfbfb));
    label.setBounds(237, 115, 70, 20);
    const juce::Graphics::ScopedSaveState state(g);
    // A component paints itself from its own 0, 0, so the origin is moved to the label's place
    // first.
    g.setOrigin(label.getPosition());
    label.paintEntireComponent(g, false);
    return page;
}
} // namespace

juce::Image drawPreviewAtRest(const Artwork& art)
{
    return zoomed(panelWithControls(art, false, 0));
}

juce::Image drawPreviewSwitchedOn(const Artwork& art)
{
    // Frame 32 is halfway along the strip: the head is centred on column 12 + 95 * 32 / 64 = 59.5.
    return zoomed(panelWithControls(art, true, 32));
}

juce::Image drawPreviewInfoPage(const Artwork& art)
{
    return zoomed(overlayWithVersion(art));
}
} // namespace artwork
