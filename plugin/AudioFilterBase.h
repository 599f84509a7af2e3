#pragma once

#include "plugin/StateXmlReader.h"
#include "plugin/StateXmlWriter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The processor base the plug-in is written against, on top of JUCE 7's
// AudioProcessor. JUCE 7 keeps the index-based parameter operations only as
// deprecated virtuals; this base re-declares them as its own interface, so the
// processor implements them and the host adapter calls them through this type
// without touching a deprecated declaration. It also supplies the roles the
// processor relies on: a host-notifying parameter setter, the processor's
// own state-chunk wrapping, and block processing with separate input and
// output buffers. The callback lock, the open-editor bookkeeping and the
// suspended flag are JUCE's (getCallbackLock, createEditorIfNeeded /
// editorBeingDeleted, suspendProcessing / isSuspended).
class AudioFilterBase : public juce::AudioProcessor
{
public:
    // What the host adapter offers the processor.
    class FilterNativeCallbacks
    {
    public:
        virtual ~FilterNativeCallbacks() = default;

        // Sets the parameter through the processor's setParameter, then
        // reports the value to the host for automation.
        virtual void informHostOfParameterChange(int index, float newValue) = 0;
    };

    // Fixed layout: one stereo input bus, one stereo output bus.
    AudioFilterBase();
    ~AudioFilterBase() override;

    // Registered by the host adapter; null while no host is connected.
    void setHostCallbacks(FilterNativeCallbacks* callbacks) noexcept;

    // Only one stereo input bus and one stereo output bus.
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Index-based parameter interface.
    int getNumParameters() override = 0;
    const juce::String getParameterName(int index) override = 0;
    float getParameter(int index) override = 0;
    const juce::String getParameterText(int index) override = 0;
    void setParameter(int index, float newValue) override = 0;

    // With a host connection the adapter sets the value and tells the host;
    // without one the value is only set.
    void setParameterNotifyingHost(int index, float newValue);

    // Block processing on separate buffers (which may share memory). The
    // adapter uses replace mode; accumulate mode adds into the output.
    virtual void processBlock(const juce::AudioBuffer<float>& input,
                              juce::AudioBuffer<float>& output, bool accumulateOutput,
                              juce::MidiBuffer& midiMessages) = 0;

    // JUCE's in-place form, mapped onto replace mode on one buffer.
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) final;
    using juce::AudioProcessor::processBlock;

    // State chunk: magic 0x21324356, text length n, the n characters of the
    // element's one-line text, a zero and a padding byte (n + 10 bytes); the
    // two words little-endian.
    static void copyXmlToBinary(const StateXml::Element& xml, juce::MemoryBlock& destData);

    // The element stored in a chunk, with the attributes of the given names,
    // or nothing when the chunk is not one of ours or its text is not well
    // formed. The text is at most the length word's count of bytes, ends
    // early at a zero byte, and is never read past sizeInBytes. The element
    // refers to the chunk's bytes, so it must not outlive them.
    static std::optional<StateXml::ParsedElement>
    getXmlFromBinary(const void* data, int sizeInBytes, const StateXml::AttributeNames& names);

private:
    FilterNativeCallbacks* hostCallbacks = nullptr;

    JUCE_DECLARE_NON_COPYABLE(AudioFilterBase)
};

// The factory the host adapter calls once per plug-in instance; the caller
// owns the result. JUCE 7 declares this function itself, with JUCE's
// processor as the result type, so that prototype is the one defined; the
// object returned is always an AudioFilterBase (the plug-in's DemoJuceFilter).
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
