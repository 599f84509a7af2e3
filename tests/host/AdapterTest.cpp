// The host adapter driven with a processor that records every call: what
// reaches the processor for each host request, in which order and with
// which values.

#include "plugin/vst/JuceVSTWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Everything the processor and the host saw, in order.
std::vector<std::string> calls;

std::string number(double value)
{
    return juce::String(value).toStdString();
}

class RecordingFilter final : public AudioFilterBase
{
public:
    RecordingFilter(int numParameters, int numPrograms, bool* deletedFlag)
        : parameters(numParameters), programs(numPrograms), deleted(deletedFlag)
    {
    }
    ~RecordingFilter() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }

    const juce::String getName() const override { return "Recording"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    void prepareToPlay(double rate, int block) override
    {
        calls.push_back("prepareToPlay " + number(rate) + " " + std::to_string(block));
    }
    void releaseResources() override { calls.push_back("releaseResources"); }

    void processBlock(const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                      bool accumulate, juce::MidiBuffer& midi) override
    {
        calls.push_back("processBlock " + std::to_string(input.getNumSamples()));
        lastInput = {input.getReadPointer(0), input.getReadPointer(1)};
        lastOutput = {output.getWritePointer(0), output.getWritePointer(1)};
        lastChannels = {input.getNumChannels(), output.getNumChannels()};
        lastOutputSamples = output.getNumSamples();
        lastAccumulate = accumulate;
        lastMidiEmpty = midi.isEmpty();

        bool otherThreadGotLock = false;
        std::thread(
            [&]
            {
                otherThreadGotLock = getCallbackLock().tryEnter();
                if (otherThreadGotLock)
                    getCallbackLock().exit();
            })
            .join();
        lockHeld = !otherThreadGotLock;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < output.getNumSamples(); ++i)
                output.setSample(c, i, 0.5f);
    }

    int getNumParameters() override { return parameters; }
    const juce::String getParameterName(int index) override
    {
        calls.push_back("getParameterName " + std::to_string(index));
        return parameterName;
    }
    float getParameter(int index) override
    {
        calls.push_back("getParameter " + std::to_string(index));
        return 0.375f;
    }
    const juce::String getParameterText(int index) override
    {
        calls.push_back("getParameterText " + std::to_string(index));
        return parameterText;
    }
    void setParameter(int index, float value) override
    {
        calls.push_back("setParameter " + std::to_string(index) + " " + number(value));
    }

    int getNumPrograms() override { return programs; }
    int getCurrentProgram() override { return currentProgram; }
    void setCurrentProgram(int index) override
    {
        calls.push_back("setCurrentProgram " + std::to_string(index));
    }
    const juce::String getProgramName(int index) override
    {
        calls.push_back("getProgramName " + std::to_string(index));
        return programName;
    }
    void changeProgramName(int index, const juce::String& name) override
    {
        calls.push_back("changeProgramName " + std::to_string(index) + " " + name.toStdString());
    }

    void getStateInformation(juce::MemoryBlock& block) override
    {
        calls.push_back("getStateInformation");
        block.append("bank", 4);
    }
    void getCurrentProgramStateInformation(juce::MemoryBlock& block) override
    {
        calls.push_back("getCurrentProgramStateInformation");
        block.append("program", 7);
    }
    void setStateInformation(const void* data, int size) override
    {
        calls.push_back("setStateInformation " + std::to_string(size));
        lastSetData = data;
    }
    void setCurrentProgramStateInformation(const void* data, int size) override
    {
        calls.push_back("setCurrentProgramStateInformation " + std::to_string(size));
        lastSetData = data;
    }

    int parameters;
    int programs;
    int currentProgram = 1;
    juce::String parameterName = "Name";
    juce::String parameterText = "Text";
    juce::String programName = "Program";

    std::vector<const float*> lastInput;
    std::vector<float*> lastOutput;
    std::vector<int> lastChannels;
    int lastOutputSamples = -1;
    bool lastAccumulate = true;
    bool lastMidiEmpty = false;
    bool lockHeld = false;
    const void* lastSetData = nullptr;

private:
    bool* deleted;
};

std::intptr_t recordingHost(vst::AEffect*, std::int32_t opcode, std::int32_t index, std::intptr_t,
                            void*, float opt)
{
    if (opcode == vst::audioMasterAutomate)
        calls.push_back("host automate " + std::to_string(index) + " " + number(opt));
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

class AdapterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        calls.clear();
        filter = new RecordingFilter(5, 3, &filterDeleted);
        auto* wrapper = new JuceVSTWrapper(recordingHost, std::unique_ptr<AudioFilterBase>(filter));
        effect = wrapper->getAEffect();
    }

    void TearDown() override
    {
        if (effect != nullptr)
            dispatch(vst::effClose);
    }

    std::intptr_t dispatch(std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    void processBlock(std::int32_t frames)
    {
        in.assign(static_cast<std::size_t>(frames) * 2, 0.25f);
        out.assign(static_cast<std::size_t>(frames) * 2, 9.0f);
        float* inputs[] = {in.data(), in.data() + frames};
        float* outputs[] = {out.data(), out.data() + frames};
        effect->processReplacing(effect, inputs, outputs, frames);
    }

    // Calls recorded since the last look.
    std::vector<std::string> takeCalls()
    {
        auto taken = calls;
        calls.clear();
        return taken;
    }

    bool filterDeleted = false;
    RecordingFilter* filter = nullptr;
    vst::AEffect* effect = nullptr;
    std::vector<float> in, out;
};

using Calls = std::vector<std::string>;

TEST_F(AdapterTest, TheRecordCountsWhatTheProcessorReports)
{
    EXPECT_EQ(effect->numParams, 5);
    EXPECT_EQ(effect->numPrograms, 3);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->flags, 0x31);
}

TEST_F(AdapterTest, ResumePreparesWithTheHostsRateOrFallsBackTo44100)
{
    const std::pair<float, const char*> rates[] = {
        {48000.0f, "prepareToPlay 48000 256"},
        {96000.0f, "prepareToPlay 96000 256"},
        {0.0f, "prepareToPlay 44100 256"},
        {-8000.0f, "prepareToPlay 44100 256"},
    };
    dispatch(vst::effSetBlockSize, 0, 256);
    for (const auto& [rate, expected] : rates)
    {
        dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
        EXPECT_TRUE(takeCalls().empty()) << "a stored rate calls nothing yet";
        dispatch(vst::effMainsChanged, 0, 1);
        EXPECT_EQ(takeCalls(), Calls{expected});
        EXPECT_EQ(filter->getSampleRate(), rate > 0 ? rate : 44100.0);
        EXPECT_EQ(filter->getBlockSize(), 256);
        dispatch(vst::effMainsChanged, 0, 0);
        EXPECT_EQ(takeCalls(), Calls{"releaseResources"});
    }
}

TEST_F(AdapterTest, ANewAdapterPreparesAt44100WithBlocksOf1024)
{
    dispatch(vst::effMainsChanged, 0, 1);
    EXPECT_EQ(takeCalls(), Calls{"prepareToPlay 44100 1024"});
}

TEST_F(AdapterTest, AudioBeforeResumeResumesOnceThenProcesses)
{
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    processBlock(64);
    processBlock(32);
    EXPECT_EQ(takeCalls(),
              (Calls{"prepareToPlay 48000 1024", "processBlock 64", "processBlock 32"}));
}

TEST_F(AdapterTest, BlocksRunOnTheHostsArraysUnderTheCallbackLock)
{
    dispatch(vst::effMainsChanged, 0, 1);
    takeCalls();
    processBlock(100);
    EXPECT_EQ(takeCalls(), Calls{"processBlock 100"});
    EXPECT_EQ(filter->lastInput, (std::vector<const float*>{in.data(), in.data() + 100}));
    EXPECT_EQ(filter->lastOutput, (std::vector<float*>{out.data(), out.data() + 100}));
    EXPECT_EQ(filter->lastChannels, (std::vector<int>{2, 2}));
    EXPECT_EQ(filter->lastOutputSamples, 100);
    EXPECT_FALSE(filter->lastAccumulate);
    EXPECT_TRUE(filter->lastMidiEmpty);
    EXPECT_TRUE(filter->lockHeld);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.5f; }));
}

TEST_F(AdapterTest, SuspendedProcessingClearsTheOutputInstead)
{
    dispatch(vst::effMainsChanged, 0, 1);
    filter->suspendProcessing(true);
    takeCalls();
    processBlock(64);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));

    filter->suspendProcessing(false);
    processBlock(64);
    EXPECT_EQ(takeCalls(), Calls{"processBlock 64"});
}

TEST_F(AdapterTest, ProgramCallsMapOntoTheProcessorWithinItsBank)
{
    const std::pair<std::intptr_t, Calls> changes[] = {
        {0, {"setCurrentProgram 0"}},
        {2, {"setCurrentProgram 2"}},
        {3, {}},
        {-1, {}},
        {INT_MAX, {}},
        {std::intptr_t(1) << 33, {}},
    };
    for (const auto& [program, expected] : changes)
    {
        EXPECT_EQ(dispatch(vst::effSetProgram, 0, program), 0);
        EXPECT_EQ(takeCalls(), expected) << program;
    }

    EXPECT_EQ(dispatch(vst::effGetProgram), 1);

    char name[32] = {};
    dispatch(vst::effGetProgramName, 0, 0, name);
    EXPECT_EQ(takeCalls(), Calls{"getProgramName 1"});
    EXPECT_EQ(dispatch(vst::effGetProgramNameIndexed, 2, 0, name), 1);
    EXPECT_EQ(takeCalls(), Calls{"getProgramName 2"});
    EXPECT_EQ(dispatch(vst::effGetProgramNameIndexed, 3, 0, name), 0);
    EXPECT_TRUE(takeCalls().empty());

    char newName[] = "Hall";
    dispatch(vst::effSetProgramName, 0, 0, newName);
    EXPECT_EQ(takeCalls(), Calls{"changeProgramName 1 Hall"});
}

TEST_F(AdapterTest, ChunkRequestsMapOntoTheStateOperations)
{
    for (int round = 0; round < 2; ++round)
    {
        void* data = nullptr;
        EXPECT_EQ(dispatch(vst::effGetChunk, 0, 0, &data), 4);
        EXPECT_EQ(std::memcmp(data, "bank", 4), 0);
        EXPECT_EQ(dispatch(vst::effGetChunk, 1, 0, &data), 7);
        EXPECT_EQ(std::memcmp(data, "program", 7), 0);
    }
    EXPECT_EQ(takeCalls(), (Calls{"getStateInformation", "getCurrentProgramStateInformation",
                                  "getStateInformation", "getCurrentProgramStateInformation"}));

    char bytes[40] = {};
    EXPECT_EQ(dispatch(vst::effSetChunk, 0, 40, bytes), 0);
    EXPECT_EQ(filter->lastSetData, bytes);
    EXPECT_EQ(dispatch(vst::effSetChunk, 5, 12, bytes), 0);
    EXPECT_EQ(filter->lastSetData, bytes);
    EXPECT_EQ(dispatch(vst::effSetChunk, 0, 0, bytes), 0);
    EXPECT_EQ(dispatch(vst::effSetChunk, 1, -1, bytes), 0);
    EXPECT_EQ(dispatch(vst::effSetChunk, 1, 40, nullptr), 0);
    EXPECT_EQ(takeCalls(),
              (Calls{"setStateInformation 40", "setCurrentProgramStateInformation 12"}));
}

TEST_F(AdapterTest, EventsReachNothing)
{
    int list[16] = {};
    EXPECT_EQ(dispatch(vst::effProcessEvents, 0, 0, list), 0);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(AdapterTest, ParameterEntriesPassIndicesAndValuesThrough)
{
    effect->setParameter(effect, 4, 0.625f);
    effect->setParameter(effect, 9, 0.125f);
    EXPECT_EQ(effect->getParameter(effect, -3), 0.375f);
    EXPECT_EQ(takeCalls(),
              (Calls{"setParameter 4 0.625", "setParameter 9 0.125", "getParameter -3"}));
}

TEST_F(AdapterTest, ANotifyingSetReachesTheProcessorFirstThenTheHost)
{
    filter->setParameterNotifyingHost(3, 0.25f);
    EXPECT_EQ(takeCalls(), (Calls{"setParameter 3 0.25", "host automate 3 0.25"}));

    // Indices the record does not count are never reported to the host.
    filter->setParameterNotifyingHost(5, 0.75f);
    EXPECT_EQ(takeCalls(), Calls{"setParameter 5 0.75"});
}

struct CutCase
{
    const char* description;
    std::int32_t opcode;
    std::string text;
    std::size_t limit;
    std::string expected;
};

TEST_F(AdapterTest, TextsAreCutToTheirLimitsWithoutSplittingACharacter)
{
    const std::string long100(100, 'x');
    const std::string euro = "\xE2\x82\xAC";
    const CutCase cases[] = {
        {"parameter name", vst::effGetParamName, "ParameterName", 8, "Paramete"},
        {"parameter name, 2-byte at the cut", vst::effGetParamName, "Lautst\xC3\xA4rke", 8,
         "Lautst\xC3\xA4"},
        {"parameter name, split", vst::effGetParamName, "Lautsta\xC3\xA4rke", 8, "Lautsta"},
        {"value text", vst::effGetParamDisplay, long100, 64, std::string(64, 'x')},
        {"value text, split", vst::effGetParamDisplay, std::string(62, 'y') + euro, 64,
         std::string(62, 'y')},
        {"program name", vst::effGetProgramName, long100, 24, std::string(24, 'x')},
        {"program name, split", vst::effGetProgramNameIndexed, std::string(23, 'z') + euro, 24,
         std::string(23, 'z')},
    };
    for (const auto& c : cases)
    {
        const auto text = juce::String::fromUTF8(c.text.data(), static_cast<int>(c.text.size()));
        filter->parameterName = filter->parameterText = filter->programName = text;

        std::vector<char> buffer(c.limit + 1 + 16, '\x5A');
        dispatch(c.opcode, 0, 0, buffer.data());
        EXPECT_EQ(std::string(buffer.data()), c.expected) << c.description;
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(c.limit + 1),
                                buffer.end(), [](char b) { return b == '\x5A'; }))
            << c.description;
    }
}

TEST_F(AdapterTest, CloseDeletesTheProcessor)
{
    EXPECT_EQ(dispatch(vst::effClose), 1);
    effect = nullptr;
    EXPECT_TRUE(filterDeleted);
}
} // namespace
