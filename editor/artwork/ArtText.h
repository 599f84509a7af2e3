#pragma once

#include <juce_graphics/juce_graphics.h>

// Text drawn as glyph outlines placed by their ink, so captions land on the
// exact pixels the panel's layout gives them whatever the font's metrics.
namespace artwork
{
// The family, matched to an installed one (see FontMatching).
juce::Font matchedFont(const juce::String& family, float height, int style);

// The family, matched to an installed one, at the height where its capital H
// is capHeight pixels tall; style as juce::Font's flags.
juce::Font fontWithCapHeight(const juce::String& family, int style, float capHeight);

// The text's glyph outlines, its baseline at y 0 and its pen starting at x 0.
// Extra tracking spreads the letters by that fraction of the font's height.
juce::Path textOutline(const juce::String& text, const juce::Font& font,
                       float extraTracking = 0.0f);

// The font scaled so that the text's ink is exactly the given number of
// pixels tall.
juce::Font fontWithInkHeight(const juce::String& text, const juce::Font& font, float inkHeight,
                             float extraTracking = 0.0f);

// The tracking at which the text's ink is exactly the given width.
float trackingForInkWidth(const juce::String& text, const juce::Font& font, float inkWidth);

// Fills the text with its ink's top at top and centred on centreX.
void drawTextInkCentred(juce::Graphics& g, const juce::Path& text, float centreX, float top);

// Fills the text with its ink's left edge at left and its baseline at
// baseline.
void drawTextFrom(juce::Graphics& g, const juce::Path& text, float left, float baseline);

// Fills the text with its ink centred on centreX and its baseline at
// baseline.
void drawTextCentred(juce::Graphics& g, const juce::Path& text, float centreX, float baseline);
} // namespace artwork
