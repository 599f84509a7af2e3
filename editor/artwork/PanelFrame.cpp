/*
 * Paints what lies around the panel's inside, from back to front: the surround with the panel's
 * shadow, the border, then the logo and the product's name. The surround fills the whole image, so
 * it has to come first. The inside is left to the caller, who gets its rectangle from panelInside.
 * The mark takes its sizes from its radius, so one function serves the small logo here and the
 * large faded one on the info page.
 */
#include "editor/artwork/PanelFrame.h"

#include "editor/artwork/ArtText.h"
#include "editor/artwork/Layout.h"
#include "editor/artwork/Palette.h"

#include <cmath>

namespace artwork
{
namespace
{
using palette::colour;

void drawSurround(juce::Graphics& g)
{
    g.fillAll(colour(palette::surround));

    // The outer edge fades to black over a few pixels, one ring at a time.
    constexpr int edgeRings = 8;
    for (int ring = 0; ring < edgeRings; ++ring)
    {
        // The fade is squared, so most of the darkening sits at the rim: alpha 0.85 on ring 0,
        // 0.21 on ring 4 and 0.01 on ring 7.
        const float fade = 1.0f - static_cast<float>(ring) / edgeRings;
        g.setColour(colour(palette::surroundEdge).withAlpha(0.85f * fade * fade));
        g.drawRect(
            juce::Rectangle<int>(0, 0, layout::panelWidth, layout::panelHeight).reduced(ring), 1);
    }

    // The panel stands a little above the surround.
    const juce::DropShadow shadow(juce::Colours::black.withAlpha(0.9f), 10, {0, 3});
    shadow.drawForRectangle(g, layout::panel);
}

// Lit and shaded lines each stop a pixel short so that they never overlap: on the panel the top
// runs over x 20..426 and the right side over y 18..161. The top right and bottom left corner
// pixels keep what was there.
void drawBevelRing(juce::Graphics& g, juce::Rectangle<int> r, juce::Colour lit, juce::Colour shaded)
{
    g.setColour(lit);
    g.fillRect(r.getX(), r.getY(), r.getWidth() - 1, 1);
    g.fillRect(r.getX(), r.getY(), 1, r.getHeight() - 1);
    g.setColour(shaded);
    g.fillRect(r.getX() + 1, r.getBottom() - 1, r.getWidth() - 1, 1);
    g.fillRect(r.getRight() - 1, r.getY() + 1, 1, r.getHeight() - 1);
}

void drawBorder(juce::Graphics& g)
{
    // These two rings of one pixel make up layout::borderWidth, and panelInside takes off the same
    // 2, giving 22, 19, 404 x 141. Change them together.
    drawBevelRing(g, layout::panel, colour(palette::bevelLight), colour(palette::bevelDark));
    drawBevelRing(g, layout::panel.reduced(1), colour(palette::bevelLightInner),
                  colour(palette::bevelDarkInner));
}

void drawLogo(juce::Graphics& g)
{
    const auto area = layout::logoArea;
    constexpr float ringRadius = 12.0f;
    const juce::Point<float> centre(area.getX() + 14.0f, area.getCentreY());
    drawLogoMark(g, centre, ringRadius, colour(palette::logoAccent), colour(palette::logoText));

    // The name fills the rest of the area, its capitals centred on the ring.
    constexpr float capHeight = 15.0f;
    const auto font = fontWithCapHeight("Arial", juce::Font::bold, capHeight);
    const auto name = textOutline("Orvane", font, 0.02f);
    const float left = area.getX() + 44.0f;
    const float width = name.getBounds().getWidth();
    const float scale = (area.getRight() - left) / width;
    const float baseline = std::round(centre.y + capHeight / 2.0f);
    g.setColour(colour(palette::logoText));
    const auto ink = name.getBounds();
    // The ink is moved to x 0 before scaling, so the stretch does not shift it. Only the width is
    // fitted, to the 74 pixels from 92 to 166; the capitals keep their height.
    g.fillPath(name, juce::AffineTransform::translation(-ink.getX(), 0.0f)
                         .scaled(scale, 1.0f)
                         .translated(left, baseline));
}

void drawProductName(juce::Graphics& g)
{
    // Large italic capitals, fitted to their place by the font's height.
    const auto probe = fontWithCapHeight("Arial", juce::Font::bold | juce::Font::italic, 14.0f);
    const auto probeWidth = textOutline("OV-REVERB VX", probe).getBounds().getWidth();
    const float wanted = layout::productNameRight - layout::productNameLeft;
    // Width grows in step with the font's height, so one trial is enough: a probe 100 wide would
    // be made 134 / 100 times as high.
    const auto font = probe.withHeight(probe.getHeight() * wanted / probeWidth);
    const auto name = textOutline("OV-REVERB VX", font);

    const float baseline =
        std::round(layout::logoArea.getCentreY() + name.getBounds().getHeight() / 2.0f);
    g.setColour(colour(palette::productName));
    drawTextFrom(g, name, layout::productNameLeft, baseline);
}
} // namespace

juce::Rectangle<int> panelInside() noexcept
{
    return layout::panel.reduced(layout::borderWidth);
}

void drawPanelFrame(juce::Graphics& g)
{
    drawSurround(g);
    drawBorder(g);
    drawLogo(g);
    drawProductName(g);
}

void drawLogoMark(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour ring,
                  juce::Colour echoes)
{
    const float stroke = radius * 0.27f;
    constexpr float gap = 0.62f; // half the opening, radians, around "east"
    constexpr float east = juce::MathConstants<float>::halfPi;
    constexpr float turn = juce::MathConstants<float>::twoPi;

    juce::Path ringPath;
    // Angles run clockwise from the top. The arc starts 0.62 past east and goes the long way
    // round, leaving 1.24 radians (71 degrees) open; without the added turn it would cover just
    // the opening.
    ringPath.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, east + gap, east - gap + turn,
                           true);
    g.setColour(ring);
    g.strokePath(ringPath, juce::PathStrokeType(stroke, juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));

    // The sound leaving the ring: two arcs, each fainter and wider.
    for (int echo = 1; echo <= 2; ++echo)
    {
        const float r = radius + static_cast<float>(echo) * stroke * 1.6f;
        const float spread = gap * (1.0f - 0.12f * static_cast<float>(echo));
        juce::Path arc;
        arc.addCentredArc(centre.x, centre.y, r, r, 0.0f, east - spread, east + spread, true);
        // Multiplied rather than set, so a faint colour stays faint: the info page's alpha of 18
        // becomes about 14 and 8.
        g.setColour(echoes.withMultipliedAlpha(echo == 1 ? 0.8f : 0.45f));
        g.strokePath(arc, juce::PathStrokeType(stroke * 0.75f, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
    }

    // The source: a dot at the ring's centre.
    g.setColour(ring);
    const float dot = radius * 0.3f;
    g.fillEllipse(centre.x - dot, centre.y - dot, 2.0f * dot, 2.0f * dot);
}
} // namespace artwork
