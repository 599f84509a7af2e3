#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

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
    // element's one-line text, a zero and a padding byte (n + 10 bytes).
    static void copyXmlToBinary(const juce::XmlElement& xml, juce::MemoryBlock& destData);

    // The element stored in a chunk, or null when the chunk is not one of
    // ours or its text does not parse. Never reads past sizeInBytes.
    static std::unique_ptr<juce::XmlElement> getXmlFromBinary(const void* data, int sizeInBytes);

private:
    FilterNativeCallbacks* hostCallbacks = nullptr;

    JUCE_DECLARE_NON_COPYABLE(AudioFilterBase)
};

// The factory the host adapter calls once per plug-in instance; the caller
// owns the result.
AudioFilterBase* createPluginFilter();
