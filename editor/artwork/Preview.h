#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
struct Artwork final
{
    juce::Image background;
    juce::Image listenerStrip;
    juce::Image infoOverlay;
    juce::Image inputSwitch;
    juce::Image stereoSwitch;
    juce::Image powerSwitch;
};

// The panel as the editor shows it, at three times the size: at rest
// (switches off, listener frame 0), with every switch on and the listener in
// frame 32, and the info page with the version label's text. Only for
// looking at.
juce::Image drawPreviewAtRest(const Artwork& art);
juce::Image drawPreviewSwitchedOn(const Artwork& art);
juce::Image drawPreviewInfoPage(const Artwork& art);
} // namespace artwork
