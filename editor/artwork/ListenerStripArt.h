#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// listenerStripImage: 65 frames of 121 x 61 from top to bottom. Frame k shows
// the listener's head seen from above, centred on column 12 + 95 k / 64 and
// on rows 22..38; everything else is transparent.
juce::Image drawListenerStrip();
} // namespace artwork
