#include "editor/ImageSwitches.h"

#include "editor/images/EmbeddedImages.h"

// The three switches share their behaviour through these helpers; each class
// passes its own members and sizes.
namespace
{
void setValue(juce::Button& button, double& switchValue, double newValue)
{
    button.setToggleState(newValue == 1.0, juce::dontSendNotification);
    switchValue = newValue;
}

// Only an exact 0 turns on; 1 and any other stored value turn off.
void toggle(juce::Button& button, double& switchValue)
{
    if (switchValue == 0.0)
    {
        button.setToggleState(true, juce::dontSendNotification);
        switchValue = 1.0;
    }
    else
    {
        button.setToggleState(false, juce::dontSendNotification);
        switchValue = 0.0;
    }
}

// The image at its own size, moved up by one half for the on picture; the
// component's bounds cut off the other half.
void paintHalf(juce::Graphics& g, const juce::Button& button, const juce::Image& offImage,
               const juce::Image& onImage, int imageWidth, int imageHeight)
{
    g.setColour(juce::Colours::black);
    const bool on = button.getToggleState();
    g.drawImageWithin(on ? onImage : offImage, 0, on ? -imageHeight / 2 : 0, imageWidth,
                      imageHeight, juce::RectanglePlacement::centred, false);
}
} // namespace

kGUIReverbPower::kGUIReverbPower()
    : juce::Button(juce::String()),
      offImage(juce::ImageCache::getFromMemory(powerSwitchImage, powerSwitchImageSize)),
      onImage(juce::ImageCache::getFromMemory(powerSwitchImage, powerSwitchImageSize))
{
    setSize(imageWidth, componentHeight);
}

// Each switch hands its two references back to the image cache, the off
// picture's first.
kGUIReverbPower::~kGUIReverbPower()
{
    offImage = juce::Image();
    onImage = juce::Image();
}

double kGUIReverbPower::getSwitchValue() const noexcept
{
    return switchValue;
}

void kGUIReverbPower::setSwitchValue(double newValue)
{
    setValue(*this, switchValue, newValue);
}

void kGUIReverbPower::clicked()
{
    toggle(*this, switchValue);
}

void kGUIReverbPower::paintButton(juce::Graphics& g, bool, bool)
{
    paintHalf(g, *this, offImage, onImage, imageWidth, imageHeight);
}

kGUIReverbInputSelect::kGUIReverbInputSelect()
    : juce::Button(juce::String()),
      offImage(juce::ImageCache::getFromMemory(inputSwitchImage, inputSwitchImageSize)),
      onImage(juce::ImageCache::getFromMemory(inputSwitchImage, inputSwitchImageSize))
{
    setSize(imageWidth, componentHeight);
}

kGUIReverbInputSelect::~kGUIReverbInputSelect()
{
    offImage = juce::Image();
    onImage = juce::Image();
}

double kGUIReverbInputSelect::getSwitchValue() const noexcept
{
    return switchValue;
}

void kGUIReverbInputSelect::setSwitchValue(double newValue)
{
    setValue(*this, switchValue, newValue);
}

void kGUIReverbInputSelect::clicked()
{
    toggle(*this, switchValue);
}

void kGUIReverbInputSelect::paintButton(juce::Graphics& g, bool, bool)
{
    paintHalf(g, *this, offImage, onImage, imageWidth, imageHeight);
}

kGUIReverbInputStereoSelect::kGUIReverbInputStereoSelect()
    : juce::Button(juce::String()),
      offImage(juce::ImageCache::getFromMemory(stereoSwitchImage, stereoSwitchImageSize)),
      onImage(juce::ImageCache::getFromMemory(stereoSwitchImage, stereoSwitchImageSize))
{
    setSize(imageWidth, componentHeight);
}

kGUIReverbInputStereoSelect::~kGUIReverbInputStereoSelect()
{
    offImage = juce::Image();
    onImage = juce::Image();
}

double kGUIReverbInputStereoSelect::getSwitchValue() const noexcept
{
    return switchValue;
}

void kGUIReverbInputStereoSelect::setSwitchValue(double newValue)
{
    setValue(*this, switchValue, newValue);
}

void kGUIReverbInputStereoSelect::clicked()
{
    toggle(*this, switchValue);
}

void kGUIReverbInputStereoSelect::paintButton(juce::Graphics& g, bool, bool)
{
    paintHalf(g, *this, offImage, onImage, imageWidth, imageHeight);
}
