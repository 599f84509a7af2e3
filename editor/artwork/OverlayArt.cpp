#include "editor/artwork/OverlayArt.h"

#include "editor/artwork/ArtText.h"
#include "editor/artwork/Layout.h"
#include "editor/artwork/Palette.h"
#include "editor/artwork/PanelFrame.h"

namespace artwork
{
namespace
{
using palette::colour;

// A centred line whose ink fills the rows top..bottom.
void drawLine(juce::Graphics& g, const juce::String& text, const juce::Font& font, int top,
              int bottom, float tracking = 0.0f)
{
    const auto inkHeight = static_cast<float>(bottom - top + 1);
    const auto fitted = fontWithInkHeight(text, font, inkHeight, tracking);
    const auto centreX = static_cast<float>(layout::panel.getCentreX());
    drawTextInkCentred(g, textOutline(text, fitted, tracking), centreX, static_cast<float>(top));
}

// "Version:" on rows 121..128 from column 189 to 234; the version label
// (237, 115, 70 x 20, text vertically centred) continues the line with the
// version itself, in the label's own family.
void drawVersionCaption(juce::Graphics& g)
{
    constexpr float left = 189.0f;
    constexpr float right = 235.0f;
    constexpr float top = 121.0f;
    constexpr float bottom = 129.0f;
    const auto font = fontWithCapHeight("Verdana", juce::Font::plain, bottom - top);
    const auto tracking = trackingForInkWidth("Version:", font, right - left);
    drawTextFrom(g, textOutline("Version:", font, tracking), left, bottom);
}
} // namespace

juce::Image drawInfoOverlay()
{
    juce::Image image(juce::Image::ARGB, layout::panelWidth, layout::panelHeight, true);
    juce::Graphics g(image);
    drawPanelFrame(g);

    const auto inside = panelInside();
    g.reduceClipRegion(inside);
    g.setColour(colour(palette::overlayPanel));
    g.fillRect(inside);

    // The mark's echoes reach further right than its ring reaches left: the
    // ring sits left of the middle so that the whole mark is centred.
    const auto centre = inside.toFloat().getCentre();
    drawLogoMark(g, {centre.x - 19.0f, centre.y}, 46.0f, colour(palette::overlayLogo),
                 colour(palette::overlayLogo));

    g.setColour(colour(palette::overlayText));
    const auto sans = matchedFont("Arial", 12.0f, juce::Font::plain);
    drawLine(g, "Orvane", sans.boldened(), 95, 104);
    drawLine(g, "OV-REVERB VX", sans, 110, 117, 0.45f);
    drawVersionCaption(g);
    drawLine(g, "www.orvane.example", sans, 146, 158);
    return image;
}
} // namespace artwork
