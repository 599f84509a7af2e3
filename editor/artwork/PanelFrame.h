#pragma once

#include <juce_graphics/juce_graphics.h>

// What the background and the info page share outside the panel's inside:
// the surround, the panel's border, the maker's logo and the product's name.
// Drawn by one function, so the two images match pixel for pixel there.
namespace artwork
{
// The panel within its border: what the background and the page fill.
juce::Rectangle<int> panelInside() noexcept;

// The surround with its soft edge and the panel's shadow, the panel's
// bevelled border, the logo and the product's name. Leaves the panel's
// inside to the caller.
void drawPanelFrame(juce::Graphics& g);

// The maker's mark: a ring open towards the right, with two echoes leaving
// it. Centre and ring radius in pixels; the ring's stroke scales with it.
void drawLogoMark(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour ring,
                  juce::Colour echoes);
} // namespace artwork
