#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The panel's two-state switches. Each shows the off picture (top half of its
// image) or the on picture (bottom half) and keeps a switch value next to its
// toggle state: the toggle state is on exactly when the value is 1.0. A click
// toggles the value before the button's listeners hear of it; setting the
// value never tells anyone. The three classes differ only in their image and
// its size.

// On-Off.
class kGUIReverbPower final : public juce::Button
{
public:
    static constexpr int imageWidth = 44;
    static constexpr int imageHeight = 38;
    static constexpr int componentHeight = imageHeight / 2;

    kGUIReverbPower();
    ~kGUIReverbPower() override;

    // The value as last clicked or set, unchanged.
    double getSwitchValue() const noexcept;
    // On for exactly 1.0, off for anything else; the value is kept as given.
    void setSwitchValue(double newValue);

private:
    void clicked() override;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    double switchValue = 0.0;
    juce::Image offImage;
    juce::Image onImage;
};

// Left On-Off and Right On-Off (two instances).
class kGUIReverbInputSelect final : public juce::Button
{
public:
    static constexpr int imageWidth = 22;
    static constexpr int imageHeight = 38;
    static constexpr int componentHeight = imageHeight / 2;

    kGUIReverbInputSelect();
    ~kGUIReverbInputSelect() override;

    double getSwitchValue() const noexcept;
    void setSwitchValue(double newValue);

private:
    void clicked() override;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    double switchValue = 0.0;
    juce::Image offImage;
    juce::Image onImage;
};

// Stereo On-Off.
class kGUIReverbInputStereoSelect final : public juce::Button
{
public:
    static constexpr int imageWidth = 10;
    static constexpr int imageHeight = 20;
    static constexpr int componentHeight = imageHeight / 2;

    kGUIReverbInputStereoSelect();
    ~kGUIReverbInputStereoSelect() override;

    double getSwitchValue() const noexcept;
    void setSwitchValue(double newValue);

private:
    void clicked() override;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    double switchValue = 0.0;
    juce::Image offImage;
    juce::Image onImage;
};
