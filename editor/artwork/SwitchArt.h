#pragma once

#include <juce_graphics/juce_graphics.h>

// The switches' two-state pictures: the off picture in the top half, the on
// picture in the bottom half; where a picture draws nothing it is fully
// transparent, so the panel shows through.
namespace artwork
{
// inputSwitchImage, 22 x 38: off nothing; on a pair of square brackets
// (columns 3-5 and 16-18, rows 3-15) around the panel's red letter.
juce::Image drawInputSwitch();

// stereoSwitchImage, 10 x 20: an 8 x 8 square outline (columns 1-8, rows
// 1-8), empty when off, filled with a lighter grey when on.
juce::Image drawStereoSwitch();

// powerSwitchImage, 44 x 38: "Power" in faint letters when off; when on in
// light letters on a dark box with a lighter outline (columns 3-40, rows
// 4-14), which fills the panel's power frame.
juce::Image drawPowerSwitch();
} // namespace artwork
