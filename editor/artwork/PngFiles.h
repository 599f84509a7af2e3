#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// Writes the image as a PNG file (RGBA, 8 bits per channel, not interlaced),
// replacing any file there, and reads the file's header back to make sure.
// Returns an empty string on success, else what went wrong.
juce::String writePng(const juce::Image& image, const juce::File& file);
} // namespace artwork
