#include "editor/ListenerMarker.h"

#include "editor/images/EmbeddedImages.h"

kGUIListenerVX::kGUIListenerVX() : juce::Slider("kk")
{
    // The slider would otherwise add its own value box as a child.
    setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    setComponentEffect(nullptr);
    stripImage = juce::ImageCache::getFromMemory(listenerStripImage, listenerStripImageSize);
    setSize(stripWidth, 61);
}

kGUIListenerVX::~kGUIListenerVX()
{
    stripImage = juce::Image();
}

void kGUIListenerVX::setMarkerValue(double value, bool notify)
{
    // Written so that a value that is not a number ends at the maximum.
    markerValue = value <= minimum ? minimum : (value < maximum ? value : maximum);

    // Truncated, not rounded: only the maximum itself shows the last frame.
    // An empty range (possible only through setStripRange) shows frame 0
    // rather than converting a NaN to int.
    const double position =
        maximum != minimum ? (markerValue - minimum) / (maximum - minimum) : 0.0;
    const auto frame = static_cast<int>(position * maxFrameIndex);
    stripTop = -frame * frameHeight;
    repaint();

    setValue(value, notify ? juce::sendNotificationAsync : juce::dontSendNotification);
}

void kGUIListenerVX::setFrame(int frame)
{
    stripTop = -frame * frameHeight;
    repaint();
}

void kGUIListenerVX::setStripRange(double newMinimum, double newMaximum, double interval)
{
    setRange(newMinimum, newMaximum, interval);
    minimum = newMinimum;
    maximum = newMaximum;
}

double kGUIListenerVX::getMarkerValue() const noexcept
{
    return markerValue;
}

void kGUIListenerVX::setFrameHeight(int pixels) noexcept
{
    frameHeight = pixels;
}

void kGUIListenerVX::setMaxFrameIndex(int frame) noexcept
{
    maxFrameIndex = frame;
}

// The slider's own handlers would move its value from the mouse position and
// tell its listeners; the marker takes the events and ignores them.
void kGUIListenerVX::mouseDown(const juce::MouseEvent&) {}

void kGUIListenerVX::mouseDrag(const juce::MouseEvent&) {}

void kGUIListenerVX::mouseUp(const juce::MouseEvent&) {}

void kGUIListenerVX::mouseDoubleClick(const juce::MouseEvent&) {}

void kGUIListenerVX::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

// Drawn twice over itself: the strip's half-transparent parts show denser.
void kGUIListenerVX::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    g.drawImageWithin(stripImage, 0, stripTop, stripWidth, stripHeight,
                      juce::RectanglePlacement::centred, false);
    g.drawImageWithin(stripImage, 0, stripTop, stripWidth, stripHeight,
                      juce::RectanglePlacement::centred, false);
}

// Nothing to lay out: the slider has no value box here.
void kGUIListenerVX::resized() {}

// The old look-and-feel gives every slider a drop shadow, which would darken
// the well around the head; the marker shows the strip alone.
void kGUIListenerVX::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    setComponentEffect(nullptr);
}
