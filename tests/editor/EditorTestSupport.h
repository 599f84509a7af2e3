#pragma once

// What the editor's tests share: painting a component into an image, reading
// its pixels, and letting JUCE deliver pending messages.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace editortest
{
// The component and its children painted into an ARGB image of its size,
// over a background of the given colour (transparent by default).
inline juce::Image paintToImage(juce::Component& component, juce::Colour background = {})
{
    juce::Image image(juce::Image::ARGB, juce::jmax(1, component.getWidth()),
                      juce::jmax(1, component.getHeight()), true);
    juce::Graphics g(image);
    g.fillAll(background);
    component.paintEntireComponent(g, true);
    return image;
}

// A pixel as 0xAARRGGBB (unpremultiplied).
inline std::uint32_t argbAt(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getARGB();
}

// Delivers JUCE's pending messages (asynchronous notifications, repaints)
// for about the given time.
inline void pumpMessages(int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace editortest
