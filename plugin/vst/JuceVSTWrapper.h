#pragma once

#include "plugin/AudioFilterBase.h"
#include "plugin/vst/HostedEditor.h"
#include "plugin/vst/JuceRuntime.h"
#include "plugin/vst/VstInterface.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// The host adapter: one per plug-in instance. It owns the processor and the
// effect record the host holds, answers the host's dispatcher calls and
// passes parameters, programs, state chunks and audio between host and
// processor, and shows the processor's editor in the host's window. The
// host deletes it with effClose.
class JuceVSTWrapper final : private AudioFilterBase::FilterNativeCallbacks
{
public:
    JuceVSTWrapper(vst::HostCallback hostCallback, std::unique_ptr<AudioFilterBase> processor);
    ~JuceVSTWrapper() override;

    JuceVSTWrapper(const JuceVSTWrapper&) = delete;
    JuceVSTWrapper& operator=(const JuceVSTWrapper&) = delete;

    // The record handed to the host; it lives as long as the wrapper.
    vst::AEffect* getAEffect() noexcept { return &cEffect; }

private:
    // The record's entries: they find the wrapper through the record.
    static std::intptr_t dispatchCallback(vst::AEffect* effect, std::int32_t opcode,
                                          std::int32_t index, std::intptr_t value, void* ptr,
                                          float opt) noexcept;
    static void processReplacingCallback(vst::AEffect* effect, float** inputs, float** outputs,
                                         std::int32_t sampleFrames) noexcept;
    static void processAccumulatingCallback(vst::AEffect*, float**, float**, std::int32_t) noexcept
    {
    }
    static void processDoubleReplacingCallback(vst::AEffect*, double**, double**,
                                               std::int32_t) noexcept
    {
    }
    static void setParameterCallback(vst::AEffect* effect, std::int32_t index,
                                     float value) noexcept;
    static float getParameterCallback(vst::AEffect* effect, std::int32_t index) noexcept;

    std::intptr_t dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr,
                           float opt);
    std::intptr_t dispatchText(std::int32_t opcode, std::int32_t index, void* ptr);
    std::intptr_t dispatchEditor(std::int32_t opcode, void* ptr);

    void processReplacing(float** inputs, float** outputs, std::int32_t sampleFrames) noexcept;
    void resume();
    void suspend();

    void setSampleRate(float newSampleRate);
    void setBlockSize(std::intptr_t newBlockSize);

    void setProgram(std::intptr_t program);
    void setProgramName(const char* name);

    std::intptr_t getChunk(void** data, bool onlyCurrentProgram);
    std::intptr_t setChunk(const void* data, std::intptr_t sizeInBytes, bool onlyCurrentProgram);

    bool isParameterIndex(std::int32_t index) const noexcept;
    bool isProgramIndex(std::intptr_t index) const noexcept;

    // AudioFilterBase::FilterNativeCallbacks
    void informHostOfParameterChange(int index, float newValue) override;

    // Declared first so that JUCE outlives the processor.
    JuceRuntime::Reference juceRuntime;

    vst::HostCallback host;
    std::unique_ptr<AudioFilterBase> filter;
    vst::AEffect cEffect{};

    // What the host last set; used when it resumes the plug-in.
    std::mutex playStateLock;
    float sampleRate = 44100.0f;
    int blockSize = 1024;
    std::atomic<bool> isProcessing{false};

    // The last chunk handed to the host; valid until the next get-chunk call.
    juce::MemoryBlock chunkMemory;

    // The processor reads no MIDI; an empty list is passed with every block.
    juce::MidiBuffer midiEvents;

    // The destructor closes the editor before it deletes the processor.
    HostedEditor hostedEditor{*filter};
};
