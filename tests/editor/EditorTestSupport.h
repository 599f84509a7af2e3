#pragma once

// What the editor's tests share: painting a component into an image, reading
// its pixels, letting JUCE deliver pending messages, and a window that takes
// a component through JUCE's whole way from a platform event to it.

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

// Event times for the windows' peers: one clock for all tests, since JUCE's
// mouse source remembers the last press for its double-click detection.
inline juce::int64 nextEventTime(juce::int64 step)
{
    static juce::int64 time = juce::Time::currentTimeMillis();
    time += step;
    return time;
}

// A window of JUCE's desktop without a native window behind it: it always
// has the keyboard focus and shows nothing (the tests paint into images).
// Real windows would share one X display, without a window manager, with the
// other tests that CTest runs at the same time; there the keyboard focus goes
// to whichever process asked for it last, and a label editor that loses the
// focus commits what was typed so far.
class HeadlessPeer final : public juce::ComponentPeer
{
public:
    HeadlessPeer(juce::Component& component, int styleFlags)
        : juce::ComponentPeer(component, styleFlags), bounds(component.getBounds())
    {
    }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible(bool) override {}
    void setTitle(const juce::String&) override {}
    void setBounds(const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal(juce::Point<float> position) override
    {
        return position + bounds.getPosition().toFloat();
    }
    juce::Point<float> globalToLocal(juce::Point<float> position) override
    {
        return position - bounds.getPosition().toFloat();
    }
    void setMinimised(bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen(bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon(const juce::Image&) override {}
    bool contains(juce::Point<int> position, bool) const override
    {
        return bounds.withZeroOrigin().contains(position);
    }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop(bool) override { return false; }
    void toFront(bool) override {}
    void toBehind(juce::ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void textInputRequired(juce::Point<int>, juce::TextInputTarget&) override {}
    void repaint(const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha(float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {"Software Renderer"}; }

private:
    juce::Rectangle<int> bounds;
};

// A component shown at the origin of a headless window of the given size, so
// window and component coordinates are the same, and driven through the
// window's peer as JUCE's platform layer drives a real window's.
class HeadlessWindow : public juce::Component
{
public:
    HeadlessWindow(juce::Component& contentToShow, int width, int height) : content(contentToShow)
    {
        setSize(width, height);
        addAndMakeVisible(content);
        addToDesktop(0);
        setVisible(true);
        toFront(true);
    }
    ~HeadlessWindow() override
    {
        removeFromDesktop();
        removeChildComponent(&content);
    }

    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // Left button down at a new time, far from any earlier press.
    void press(juce::Point<float> position) { send(position, true, nextEventTime(1000)); }
    void moveTo(juce::Point<float> position) { send(position, true, nextEventTime(10)); }
    void release(juce::Point<float> position) { send(position, false, nextEventTime(10)); }
    void click(juce::Point<float> position)
    {
        press(position);
        release(position);
    }

    void doubleClick(juce::Point<float> position)
    {
        click(position);
        send(position, true, nextEventTime(100));
        release(position);
    }

    void wheel(juce::Point<float> position, float deltaY)
    {
        juce::MouseWheelDetails details{};
        details.deltaY = deltaY;
        getPeer()->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, position,
                                    nextEventTime(1000), details);
    }

    // Keys go to whatever has the keyboard focus in the window.
    void type(const juce::String& text)
    {
        for (const auto character : text)
            key(juce::KeyPress(static_cast<int>(character), {}, character));
    }
    void key(const juce::KeyPress& keyPress) { getPeer()->handleKeyPress(keyPress); }

    // The window losing the platform's keyboard focus and getting it back,
    // as when the window manager or the host takes it for a moment.
    void loseFocus() { getPeer()->handleFocusLoss(); }
    void regainFocus() { getPeer()->handleFocusGain(); }

private:
    juce::ComponentPeer* createNewPeer(int styleFlags, void*) override
    {
        return new HeadlessPeer(*this, styleFlags);
    }

    void send(juce::Point<float> position, bool buttonDown, juce::int64 time)
    {
        getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position,
                                    buttonDown ? juce::ModifierKeys::leftButtonModifier
                                               : juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& content;
};
} // namespace editortest
