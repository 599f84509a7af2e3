#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The listener's head above the Listener bar: one of the 65 frames of the
// listener strip (121 x 61 each, frame 0 at the top), picked by a value in
// minimum..maximum. It is only a picture: the slider it derives from draws
// nothing, and the mouse changes nothing and tells nobody.
class kGUIListenerVX final : public juce::Slider
{
public:
    kGUIListenerVX();
    ~kGUIListenerVX() override;

    // Clamps the value, shows frame trunc((value - minimum) / (maximum -
    // minimum) * maxFrameIndex) and hands the raw value on to the slider,
    // asynchronously notifying its listeners when notify is true.
    void setMarkerValue(double value, bool notify);

    // Shows the given frame, without any limit; the marker value stays.
    void setFrame(int frame);
    // The slider's range, and the values that show the first and last frame.
    void setStripRange(double newMinimum, double newMaximum, double interval);
    double getMarkerValue() const noexcept;
    // These two take effect at the next setMarkerValue.
    void setFrameHeight(int pixels) noexcept;
    void setMaxFrameIndex(int frame) noexcept;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event,
                        const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    static constexpr int stripWidth = 121;
    static constexpr int stripHeight = 3965;

    int stripTop = 0;
    int maxFrameIndex = 64;
    int frameHeight = 61;
    double minimum = 0.0;
    double maximum = 1.0;
    double markerValue = 0.0;
    juce::Image stripImage;
};
