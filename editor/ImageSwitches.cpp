#include "editor/ImageSwitches.h"

// Two requests for the same bytes: the cache decodes once and counts two
// references, one per picture.
template <const unsigned char* png, const int& pngSize, int width, int height>
kGUIImageSwitch<png, pngSize, width, height>::kGUIImageSwitch()
    : juce::Button(juce::String()), offImage(juce::ImageCache::getFromMemory(png, pngSize)),
      onImage(juce::ImageCache::getFromMemory(png, pngSize))
{
    setSize(imageWidth, componentHeight);
}

// Each switch hands its two references back to the image cache, the off
// picture's first.
template <const unsigned char* png, const int& pngSize, int width, int height>
kGUIImageSwitch<png, pngSize, width, height>::~kGUIImageSwitch()
{
    offImage = juce::Image();
    onImage = juce::Image();
}

template <const unsigned char* png, const int& pngSize, int width, int height>
double kGUIImageSwitch<png, pngSize, width, height>::getSwitchValue() const noexcept
{
    return switchValue;
}

template <const unsigned char* png, const int& pngSize, int width, int height>
void kGUIImageSwitch<png, pngSize, width, height>::setSwitchValue(double newValue)
{
    setToggleState(newValue == 1.0, juce::dontSendNotification);
    switchValue = newValue;
}

// Only an exact 0 turns on; 1 and any other stored value turn off.
template <const unsigned char* png, const int& pngSize, int width, int height>
void kGUIImageSwitch<png, pngSize, width, height>::clicked()
{
    const bool turnOn = switchValue == 0.0;
    setToggleState(turnOn, juce::dontSendNotification);
    switchValue = turnOn ? 1.0 : 0.0;
}

// The image at its own size, moved up by one half for the on picture; the
// component's bounds cut off the other half. Hover and press change nothing.
template <const unsigned char* png, const int& pngSize, int width, int height>
void kGUIImageSwitch<png, pngSize, width, height>::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(juce::Colours::black);
    const bool on = getToggleState();
    g.drawImageWithin(on ? onImage : offImage, 0, on ? -componentHeight : 0, imageWidth,
                      imageHeight, juce::RectanglePlacement::centred, false);
}

template class kGUIImageSwitch<powerSwitchImage, powerSwitchImageSize, 44, 38>;
template class kGUIImageSwitch<inputSwitchImage, inputSwitchImageSize, 22, 38>;
template class kGUIImageSwitch<stereoSwitchImage, stereoSwitchImageSize, 10, 20>;
