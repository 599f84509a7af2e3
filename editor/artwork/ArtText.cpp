/*
 * Turns strings into outline paths, measures their ink, and uses the result to scale a font,
 * choose a tracking or shift a path into place. textOutline is the common base: the fitting
 * functions outline once with it and scale from what they measure. The draw functions take a
 * finished path and fill it with the current colour of g, so the caller sets that first.
 */
#include "editor/artwork/ArtText.h"

#include "editor/FontMatching.h"

namespace artwork
{
juce::Font matchedFont(const juce::String& family, float height, int style)
{
    return juce::Font(FontMatching::matchedTypefaceName(family), height, style);
}

juce::Font fontWithCapHeight(const juce::String& family, int style, float capHeight)
{
    constexpr float probeHeight = 100.0f;
    const auto probe = matchedFont(family, probeHeight, style);
    // If H measures 72 at the probe height of 100, a capHeight of 9 gives 100 * 9 / 72 = 12.5.
    const auto capital = textOutline("H", probe).getBounds().getHeight();
    return probe.withHeight(probeHeight * capHeight / capital);
}

juce::Path textOutline(const juce::String& text, const juce::Font& font, float extraTracking)
{
    juce::Font tracked(font);
    tracked.setExtraKerningFactor(extraTracking);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(tracked, text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    return outline;
}

juce::Font fontWithInkHeight(const juce::String& text, const juce::Font& font, float inkHeight,
                             float extraTracking)
{
    const auto measured = textOutline(text, font, extraTracking).getBounds().getHeight();
    return font.withHeight(font.getHeight() * inkHeight / measured);
}

float trackingForInkWidth(const juce::String& text, const juce::Font& font, float inkWidth)
{
    // The ink widens by tracking x height for each gap between letters.
    const auto gaps = static_cast<float>(juce::jmax(1, text.length() - 1));
    const auto plain = textOutline(text, font).getBounds().getWidth();
    // Negative when the text must tighten: four letters at height 10, 36 wide and wanted at 30,
    // give -6 / (3 * 10) = -0.2.
    return (inkWidth - plain) / (gaps * font.getHeight());
}

void drawTextInkCentred(juce::Graphics& g, const juce::Path& text, float centreX, float top)
{
    const auto ink = text.getBounds();
    g.fillPath(text,
               juce::AffineTransform::translation(centreX - ink.getCentreX(), top - ink.getY()));
}

void drawTextFrom(juce::Graphics& g, const juce::Path& text, float left, float baseline)
{
    const auto ink = text.getBounds();
    // Only x is corrected for the ink, so words with and without descenders share one baseline.
    g.fillPath(text, juce::AffineTransform::translation(left - ink.getX(), baseline));
}

void drawTextCentred(juce::Graphics& g, const juce::Path& text, float centreX, float baseline)
{
    drawTextFrom(g, text, centreX - text.getBounds().getWidth() / 2.0f, baseline);
}
} // namespace artwork
