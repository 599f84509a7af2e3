#pragma once

#include <juce_graphics/juce_graphics.h>

// The panel names its fonts by family ("Arial", "Verdana"). JUCE on Linux
// knows only the families installed and draws no glyphs at all for any
// other, so a missing family is replaced by the one fontconfig matches for it
// (Liberation Sans for Arial where it is installed).
namespace FontMatching
{
// The family JUCE should use for the given one: itself when it is
// installed, else fontconfig's match, else JUCE's default sans-serif font.
juce::String matchedTypefaceName(const juce::String& family);

// The same font (height, style) with its family matched.
juce::Font withMatchedTypeface(const juce::Font& font);
} // namespace FontMatching
