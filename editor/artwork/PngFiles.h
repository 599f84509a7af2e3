#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// Gives every pixel that is not fully transparent the colour's red, green
// and blue, keeping its alpha. JUCE keeps images premultiplied in 8 bits and
// its PNG writer divides by alpha, rounding down, so a faint pixel drawn in a
// colour comes out several levels darker; this picks, for each alpha, the
// stored value that the writer turns into the nearest level to the colour's.
void setStraightColour(juce::Image& image, juce::Colour colour);

// Writes the image as a PNG file (RGBA, 8 bits per channel, not interlaced),
// replacing any file there, and reads the file's header back to make sure.
// Returns an empty string on success, else what went wrong.
juce::String writePng(const juce::Image& image, const juce::File& file);
} // namespace artwork
