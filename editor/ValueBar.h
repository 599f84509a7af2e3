#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// A horizontal value bar with a text label on top, for one continuous
// parameter. The bar keeps its own value (barValue), clamped to its range
// but not snapped to its interval; the juce::Slider base holds the same value
// snapped to the interval and is used only to notify the slider's listeners
// (always asynchronously, after barValue holds the new value). Listeners read
// getBarValue, not juce::Slider::getValue. The label shows the value mapped to
// a display range, with a fixed number of decimals and a suffix.
//
// Pressing or dragging puts the value at the pointer's x; with a keyboard
// modifier held each mouse event steps it by one interval instead. A double
// click opens the label's editor, and the typed number becomes the value.
//
// Message thread only.
class kGUISliderText final : public juce::Slider, private juce::Label::Listener
{
public:
    kGUISliderText();
    ~kGUISliderText() override;

    // Clamps the value to the range and stores it, recomputes the bar length,
    // rewrites the label (closing its open text field, and dropping what was
    // typed there, only if the text changes) and hands the unclamped value to
    // the slider base, which notifies its listeners (later, on the message
    // thread) when asked to and when its snapped value changes.
    void setBarValue(double value, bool notify);
    double getBarValue() const noexcept;

    // None of these rewrites the label or recomputes the bar length.
    void setBarSize(int width, int height);
    void setBackgroundColour(std::uint32_t argb);
    void setBackgroundOutlineColour(std::uint32_t argb);
    void setBackgroundOutlineThickness(int thickness);
    void setBarColour(std::uint32_t argb);
    void setBarOutlineColour(std::uint32_t argb);
    void setBarOutlineThickness(int thickness);
    void setBarRange(double newMinimum, double newMaximum, double newInterval);
    void setDisplayRange(double newDisplayMinimum, double newDisplayMaximum, int newDecimalPlaces);
    void setSuffix(const juce::String& newSuffix);
    void setLabelBounds(int x, int y, int width, int height);
    void setLabelColour(int colourId, juce::Colour colour);
    void setLabelFont(const juce::Font& font);
    void setLabelText(const juce::String& text, bool broadcast);
    juce::String getLabelText(bool returnActiveEditorContents) const;
    void setEditOnDoubleClick(bool shouldEdit) noexcept;
    // Clamped to 0..barWidth; barValue stays as it is.
    void setBarLength(int length);

    // JUCE's own press handling runs its drag code, which would set the
    // slider's value and tell the listeners at once, before barValue holds
    // the press's value; so a press is handled here, as a drag event.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    // The slider's own parts are never laid out.
    void resized() override;
    // The slider's look-and-feel may give it an image effect (the old look's
    // drop shadow), which would shade the bar's picture and what lies behind
    // it; the bar keeps none.
    void lookAndFeelChanged() override;
    // Typed text, committed in the label's editor.
    void labelTextChanged(juce::Label* label) override;
    // JUCE's slider would step its own value on the arrow keys and tell the
    // listeners, with barValue unchanged; keys go on to the parent instead.
    bool keyPressed(const juce::KeyPress& key) override;

private:
    juce::Label* valueLabel = nullptr;
    double minimum = 0.0;
    double maximum = 1.0;
    double interval = 0.0005;
    double barValue = 0.0;
    double displayMinimum = 0.0;
    double displayMaximum = 0.0;
    int barHeight = 20;
    int barWidth = 100;
    std::uint32_t backgroundColour = 0xffff0000;
    std::uint32_t backgroundOutlineColour = 0xff00ffff;
    int backgroundOutlineThickness = 3;
    std::uint32_t barColour = 0xffffffff;
    std::uint32_t barOutlineColour = 0xff000000;
    int barOutlineThickness = 3;
    int barLength = 0;
    int decimalPlaces = 0;
    int lastDragX = 0;
    juce::String suffix;
    bool editOnDoubleClick = true;
};
