#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// backgroundImage: the panel with every control at rest, 450 x 223, opaque.
juce::Image drawBackground();
} // namespace artwork
