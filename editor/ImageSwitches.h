#pragma once

#include "editor/images/EmbeddedImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The panel's two-state switches. Each shows the off picture (top half of its
// image) or the on picture (bottom half) and keeps a switch value next to its
// toggle state: the toggle state is on exactly when the value is 1.0. A click
// toggles the value before the button's listeners hear of it; setting the
// value never tells anyone. The three switches differ only in their image and
// its size, so one class template serves all three.
template <const unsigned char* png, const int& pngSize, int width, int height>
class kGUIImageSwitch final : public juce::Button
{
public:
    static constexpr int imageWidth = width;
    static constexpr int imageHeight = height;
    static constexpr int componentHeight = imageHeight / 2;

    kGUIImageSwitch();
    ~kGUIImageSwitch() override;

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

// On-Off.
using kGUIReverbPower = kGUIImageSwitch<powerSwitchImage, powerSwitchImageSize, 44, 38>;
// Left On-Off and Right On-Off (two instances).
using kGUIReverbInputSelect = kGUIImageSwitch<inputSwitchImage, inputSwitchImageSize, 22, 38>;
// Stereo On-Off.
using kGUIReverbInputStereoSelect =
    kGUIImageSwitch<stereoSwitchImage, stereoSwitchImageSize, 10, 20>;

extern template class kGUIImageSwitch<powerSwitchImage, powerSwitchImageSize, 44, 38>;
extern template class kGUIImageSwitch<inputSwitchImage, inputSwitchImageSize, 22, 38>;
extern template class kGUIImageSwitch<stereoSwitchImage, stereoSwitchImageSize, 10, 20>;
