#pragma once

#include "editor/ImageSwitches.h" // the switch classes are aliases: not forward-declarable

#include <juce_audio_processors/juce_audio_processors.h>

class DemoJuceFilter;
class kGUIDuskfieldBg;
class kGUISliderText;
class kGUIEarlyDiffusions;
class kGUILateDecay;
class kGUIListenerVX;
class kGUILimiterLPF;
class kGUIReverbVXInfo;
class kGUIPluginVersion;
class kGUIInfoButton;

// The plug-in's editor: one 450 x 223 panel (or the size its processor
// remembers) showing the eleven parameters. User changes go to the processor
// through setParameterNotifyingHost; every change of the processor, whatever
// its source, comes back as a change message, on which all controls are set
// again without notifying anyone. Message thread only.
class DemoEditorComponent final : public juce::AudioProcessorEditor,
                                  public juce::ChangeListener,
                                  public juce::Button::Listener,
                                  public juce::Slider::Listener,
                                  public juce::Label::Listener,
                                  public juce::Timer
{
public:
    // Builds the whole panel from the processor's current values; sends
    // nothing to the processor or the host. The processor must outlive it.
    explicit DemoEditorComponent(DemoJuceFilter& owner);

    // Stops listening to the processor, then deletes all children.
    ~DemoEditorComponent() override;

    // Fills the panel with opaque grey (the background child covers it).
    void paint(juce::Graphics& g) override;

    // Remembers the size in the processor for the next editor.
    void resized() override;

    // Does exactly updateControlsFromFilter.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // A bar's value to its parameter, then to the pictures that follow it.
    void sliderValueChanged(juce::Slider* slider) override;

    void buttonStateChanged(juce::Button* button) override;

    // Power, the input radio group (exactly one of Left, Right, Stereo on),
    // and showing or hiding the info overlay with the version label.
    void buttonClicked(juce::Button* button) override;

    void labelTextChanged(juce::Label* label) override;
    void timerCallback() override;

    // Sets every control from the processor's parameters, holding the
    // processor's callback lock only while reading them.
    void updateControlsFromFilter();

private:
    // The tables that tie the children to their members and parameters,
    // and the steps that read them.
    struct Binding;

    DemoJuceFilter& getFilter() const noexcept;

    juce::String versionText;

    // Non-owning: the component tree owns the children, and the destructor
    // deletes them all at once.
    kGUIDuskfieldBg* backgroundPicture = nullptr;
    kGUISliderText* earlySizeBar = nullptr;
    kGUISliderText* lateSizeBar = nullptr;
    kGUISliderText* decayBar = nullptr;
    kGUISliderText* diffusionBar = nullptr;
    kGUISliderText* dryWetBar = nullptr;
    kGUISliderText* listenerBar = nullptr;
    kGUISliderText* volumeBar = nullptr;
    kGUIReverbPower* powerSwitch = nullptr;
    kGUIReverbInputSelect* leftInputSwitch = nullptr;
    kGUIReverbInputSelect* rightInputSwitch = nullptr;
    kGUIReverbInputStereoSelect* stereoInputSwitch = nullptr;
    kGUIEarlyDiffusions* earlyPicture = nullptr;
    kGUIEarlyDiffusions* latePicture = nullptr;
    kGUILateDecay* decayPicture = nullptr;
    kGUIListenerVX* listenerMarker = nullptr;
    kGUILimiterLPF* dryWetPicture = nullptr;
    kGUIReverbVXInfo* infoOverlay = nullptr;
    kGUIPluginVersion* versionLabel = nullptr;
    kGUIInfoButton* infoButton = nullptr;

    juce::Font barLabelFont;

    JUCE_DECLARE_NON_COPYABLE(DemoEditorComponent)
};
