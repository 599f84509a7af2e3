#pragma once

#include "plugin/AudioFilterBase.h"
#include "plugin/Parameters.h"
#include "plugin/ReverbProgram.h"
#include "plugin/SharedFloat.h"

#include <array>
#include <atomic>
#include <memory>

class kReverb;

// The plug-in's processor: eleven parameters mapped onto the reverb once per
// block, input selection, dry/wet mix and output gain per frame, a bank of
// 128 programs and the preset and bank state chunks. Change messages go out
// through the broadcaster base, so an open editor follows every change.
class DemoJuceFilter final : public AudioFilterBase, public juce::ChangeBroadcaster
{
public:
    DemoJuceFilter();
    ~DemoJuceFilter() override;

    const juce::String getName() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    // Hands the rate to the reverb only; the block size is not used.
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    // Allocates nothing and takes no lock; the host adapter holds the
    // callback lock around it.
    using AudioFilterBase::processBlock;
    void processBlock(const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                      bool accumulateOutput, juce::MidiBuffer& midiMessages) noexcept override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumParameters() override;
    const juce::String getParameterName(int index) override;
    float getParameter(int index) override;
    const juce::String getParameterText(int index) override;
    void setParameter(int index, float newValue) override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation(const void* data, int sizeInBytes) override;

    // The editor's last size, kept for the next editor; not saved with the
    // state. Used on the message thread only.
    int savedEditorWidth = 450;
    int savedEditorHeight = 223;

private:
    // Pushes the live values into the reverb and sets the output gain.
    void updateReverbParameters() noexcept;

    float live(int index) const noexcept;
    void setLive(int index, float value) noexcept;

    kReverb* reverb = nullptr; // owned

    // The live values by ParameterIndex, shared with the audio thread.
    std::array<SharedFloat, numParameters> liveValues;
    // Written only by the audio thread (and the constructor).
    SharedFloat outputGain{1.0f};

    juce::String programName{"Default"};
    std::atomic<int> currentProgram{0};
    std::unique_ptr<std::array<ReverbProgram, numPrograms>> programs;
};
