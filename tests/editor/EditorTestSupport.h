#pragma once

// What the editor's tests share: painting a component into an image, reading
// its pixels, and letting JUCE deliver pending messages.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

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

// Pixel for pixel; on a difference, says where and what.
inline testing::AssertionResult samePixels(const juce::Image& painted, const juce::Image& expected)
{
    if (painted.getBounds() != expected.getBounds())
        return testing::AssertionFailure()
               << "size " << painted.getWidth() << " x " << painted.getHeight() << ", expected "
               << expected.getWidth() << " x " << expected.getHeight();
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            if (argbAt(painted, x, y) != argbAt(expected, x, y))
                return testing::AssertionFailure()
                       << "pixel " << x << ", " << y << " is 0x" << std::hex
                       << argbAt(painted, x, y) << ", expected 0x" << argbAt(expected, x, y);
    return testing::AssertionSuccess();
}

// A mouse event on the component as JUCE would deliver it: at position, with
// the gesture pressed at downPosition (a drag when the two differ).
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<float> position,
                                     juce::Point<float> downPosition, juce::ModifierKeys modifiers,
                                     int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now,
        clicks, position != downPosition);
}

// Delivers JUCE's pending messages (asynchronous notifications, repaints)
// for about the given time.
inline void pumpMessages(int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace editortest
