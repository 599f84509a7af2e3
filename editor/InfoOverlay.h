#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The information page over the whole panel. It starts hidden; the editor
// shows and hides it, and a click on it only reaches the button's listeners.
class kGUIReverbVXInfo final : public juce::Button
{
public:
    kGUIReverbVXInfo();
    ~kGUIReverbVXInfo() override;

private:
    // The whole overlay image into the panel's 450 x 223, whatever the size.
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    juce::Image overlayImage;
};

// The click area that calls up the information page: it draws nothing, so
// the background shows through, and its clicks only reach its listeners.
class kGUIInfoButton final : public juce::Button
{
public:
    kGUIInfoButton();

private:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};
