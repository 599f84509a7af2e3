#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// infoOverlayImage: the information page, 450 x 223, opaque; outside the
// panel the same pixels as the background.
juce::Image drawInfoOverlay();
} // namespace artwork
