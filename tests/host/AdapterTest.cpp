// The host adapter driven with a processor that records every call: what
// reaches the processor for each host request, in which order and with
// which values; and the editor opcodes with an editor of the test's own,
// shown in a real X11 window (the tests run under xvfb-run).

#include "plugin/vst/JuceVSTWrapper.h"
#include "tools/X11HostWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Everything the processor and the host saw, in order.
std::vector<std::string> calls;

// Log entries are compared as text, and the tests expect forms such as 48000 and 0.25, where
// std::to_string would give 48000.000000.
std::string number(double value)
{
    return juce::String(value).toStdString();
}

// An editor that records its life and fills itself with one colour.
class RecordingEditor final : public juce::AudioProcessorEditor
{
public:
    static constexpr int width = 300;
    static constexpr int height = 150;
    // Red, green and blue without alpha, the form in which captured window pixels are compared;
    // paint() adds the opaque alpha.
    static constexpr std::uint32_t colour = 0x3366cc;

    // The adapter creates and deletes the editor out of the tests' reach, so both ends of its life
    // are logged together with whether they ran on JUCE's message thread.
    explicit RecordingEditor(juce::AudioProcessor& owner) : juce::AudioProcessorEditor(owner)
    {
        calls.push_back(juce::MessageManager::getInstance()->isThisTheMessageThread()
                            ? "editor created on the message thread"
                            : "editor created off the message thread");
        createdOn = std::this_thread::get_id();
        // The size is set during construction, so it is already known when the adapter answers a
        // size query before any window exists.
        setSize(width, height);
    }
    ~RecordingEditor() override
    {
        calls.push_back(juce::MessageManager::getInstance()->isThisTheMessageThread()
                            ? "editor deleted on the message thread"
                            : "editor deleted off the message thread");
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff000000 | colour)); }

    // Static, so a test can read it without holding the editor, and even after the editor is gone.
    static inline std::thread::id createdOn;
};

// Selects what createEditor() does: return nullptr, return an editor, or throw. hasEditor() is
// false for the first alone, so a throwing filter still claims to have an editor.
enum class EditorKind
{
    none,
    recording,
    throwing
};

// Logs the calls that carry a request and answers with fixed values. The plain queries, such as
// the counts and the current program, are not logged, so they never appear in an expected call
// list.
class RecordingFilter final : public AudioFilterBase
{
public:
    // The flag belongs to the test and has to outlive the processor, whose destructor writes to
    // it. nullptr means that nobody wants to know.
    RecordingFilter(int numParameters, int numPrograms, bool* deletedFlag)
        : parameters(numParameters), programs(numPrograms), deleted(deletedFlag)
    {
    }
    ~RecordingFilter() override
    {
        calls.push_back("processor deleted");
        if (deleted != nullptr)
            *deleted = true;
    }

    const juce::String getName() const override { return "Recording"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override
    {
        // Logged before the outcome is decided, so an attempt that throws or returns nullptr still
        // leaves its entry.
        calls.push_back("createEditor");
        if (editorKind == EditorKind::throwing)
            throw std::runtime_error("no editor");
        return editorKind == EditorKind::recording ? new RecordingEditor(*this) : nullptr;
    }
    bool hasEditor() const override { return editorKind != EditorKind::none; }

    void prepareToPlay(double rate, int block) override
    {
        calls.push_back("prepareToPlay " + number(rate) + " " + std::to_string(block));
    }
    void releaseResources() override { calls.push_back("releaseResources"); }

    void processBlock(const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                      bool accumulate, juce::MidiBuffer& midi) override
    {
        calls.push_back("processBlock " + std::to_string(input.getNumSamples()));
        // The addresses are kept, not the samples: comparing them with the host's arrays shows
        // whether the adapter passed those on or worked on copies.
        lastInput = {input.getReadPointer(0), input.getReadPointer(1)};
        lastOutput = {output.getWritePointer(0), output.getWritePointer(1)};
        lastChannels = {input.getNumChannels(), output.getNumChannels()};
        lastOutputSamples = output.getNumSamples();
        lastAccumulate = accumulate;
        lastMidiEmpty = midi.isEmpty();

        // JUCE's critical section can be entered again by the thread that holds it, so a try on
        // this thread would succeed either way. Another thread has to try, and its failure shows
        // that the lock is held.
        bool otherThreadGotLock = false;
        std::thread(
            [&]
            {
                otherThreadGotLock = getCallbackLock().tryEnter();
                if (otherThreadGotLock)
                    getCallbackLock().exit();
            })
            .join();
        // Read after the join, so the other thread has finished writing the flag.
        lockHeld = !otherThreadGotLock;

        // 0.5 differs from both the 9 the fixture puts into the output and the 0 of a cleared
        // block, so each outcome can be recognised.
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
    // Logs the request without changing currentProgram, which is why later queries in a test still
    // answer 1.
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

    // The two writers append texts of different length, 4 and 7 bytes, so the size alone tells
    // which one ran. Because they append, leftovers in the block would show up as a longer result.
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
    // Keeps the address and never reads the bytes, so a test may pass any buffer and check that it
    // arrived uncopied.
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
    EditorKind editorKind = EditorKind::none;

    std::vector<const float*> lastInput;
    std::vector<float*> lastOutput;
    std::vector<int> lastChannels;
    // These start at values the block test does not accept, so its checks cannot pass unless
    // processBlock really ran.
    int lastOutputSamples = -1;
    bool lastAccumulate = true;
    bool lastMidiEmpty = false;
    bool lockHeld = false;
    const void* lastSetData = nullptr;

private:
    bool* deleted;
};

// The host's side of the conversation. It answers 2400 to the version query and 0 to everything
// else, and logs automation alone, in the same list as the processor so that the order between the
// two can be checked.
std::intptr_t recordingHost(vst::AEffect*, std::int32_t opcode, std::int32_t index, std::intptr_t,
                            void*, float opt)
{
    if (opcode == vst::audioMasterAutomate)
        calls.push_back("host automate " + std::to_string(index) + " " + number(opt));
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// Builds one adapter around a RecordingFilter for each test and talks to it through the effect
// record, as a host would. The log is global, so tests empty it with takeCalls() before the part
// they want to examine.
class AdapterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log outlives each fixture, so entries from the previous test's teardown have to go.
        calls.clear();
        // The unique_ptr made from this pointer on the next line owns the filter; the member
        // merely observes it and is invalid once the effect is closed.
        filter = new RecordingFilter(5, 3, &filterDeleted);
        auto* wrapper = new JuceVSTWrapper(recordingHost, std::unique_ptr<AudioFilterBase>(filter));
        effect = wrapper->getAEffect();
    }

    void TearDown() override
    {
        // A test that closes the effect itself sets the pointer to nullptr, which keeps this from
        // closing it a second time.
        if (effect != nullptr)
            dispatch(vst::effClose);
    }

    std::intptr_t dispatch(std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    // Both channels lie back to back in one vector: with 100 frames the second one starts at
    // data() + 100. The vectors are members, so the addresses the filter recorded can still be
    // compared after the call.
    void processBlock(std::int32_t frames)
    {
        in.assign(static_cast<std::size_t>(frames) * 2, 0.25f);
        // 9 is neither silence nor the filter's 0.5, so samples the adapter failed to write stand
        // out.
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

    // Lives in the fixture, whose members are destroyed after TearDown() has closed the effect, so
    // the filter can still write to it.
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
    // An exact comparison, so an added or missing bit fails. The filter has no editor at this
    // point, and the flags must have this value all the same.
    EXPECT_EQ(effect->flags, 0x31);
}

TEST_F(AdapterTest, ResumePreparesWithTheHostsRateOrFallsBackTo44100)
{
    // Rates of zero and below are replaced by 44100 when processing resumes.
    const std::pair<float, const char*> rates[] = {
        {48000.0f, "prepareToPlay 48000 256"},
        {96000.0f, "prepareToPlay 96000 256"},
        {0.0f, "prepareToPlay 44100 256"},
        {-8000.0f, "prepareToPlay 44100 256"},
    };
    // Set once before the loop: the size has to survive every later suspend and resume.
    dispatch(vst::effSetBlockSize, 0, 256);
    for (const auto& [rate, expected] : rates)
    {
        dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
        EXPECT_TRUE(takeCalls().empty()) << "a stored rate calls nothing yet";
        dispatch(vst::effMainsChanged, 0, 1);
        EXPECT_EQ(takeCalls(), Calls{expected});
        // The processor must know the corrected rate too, not just receive it as an argument of
        // prepareToPlay.
        EXPECT_EQ(filter->getSampleRate(), rate > 0 ? rate : 44100.0);
        EXPECT_EQ(filter->getBlockSize(), 256);
        // Suspending after each rate lets the next resume prepare again with the new one.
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
    // No resume was sent, so the first block has to prepare the processor itself, using the stored
    // rate and the default block size of 1024, not the 64 frames at hand. The second block finds
    // it prepared.
    processBlock(64);
    processBlock(32);
    EXPECT_EQ(takeCalls(),
              (Calls{"prepareToPlay 48000 1024", "processBlock 64", "processBlock 32"}));
}

TEST_F(AdapterTest, BlocksRunOnTheHostsArraysUnderTheCallbackLock)
{
    dispatch(vst::effMainsChanged, 0, 1);
    // Drops the prepareToPlay entry, which is not the subject here.
    takeCalls();
    processBlock(100);
    EXPECT_EQ(takeCalls(), Calls{"processBlock 100"});
    // Equal addresses mean that the buffers refer to the host's memory directly; the second
    // channel begins 100 samples after the first.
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
    // The processor's own suspend flag, separate from the host's request to stop, so the adapter
    // stays prepared.
    filter->suspendProcessing(true);
    takeCalls();
    processBlock(64);
    EXPECT_TRUE(takeCalls().empty());
    // The output held 9 before the call, so zeros here were written by the adapter; a skipped
    // block must not leave old samples to be played.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));

    filter->suspendProcessing(false);
    processBlock(64);
    // Processing continues without another prepareToPlay.
    EXPECT_EQ(takeCalls(), Calls{"processBlock 64"});
}

TEST_F(AdapterTest, ProgramCallsMapOntoTheProcessorWithinItsBank)
{
    // The bank has programs 0 to 2. The last row has its low 32 bits all zero: narrowed to int
    // before the range check it would become 0 and select the first program.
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
        // The answer is 0 whether or not the program was accepted, so the log alone shows the
        // difference.
        EXPECT_EQ(dispatch(vst::effSetProgram, 0, program), 0);
        EXPECT_EQ(takeCalls(), expected) << program;
    }

    // The changes above were recorded without being applied, so the filter still reports program
    // 1, and the calls below that take no index work on it.
    EXPECT_EQ(dispatch(vst::effGetProgram), 1);

    char name[32] = {};
    dispatch(vst::effGetProgramName, 0, 0, name);
    EXPECT_EQ(takeCalls(), Calls{"getProgramName 1"});
    EXPECT_EQ(dispatch(vst::effGetProgramNameIndexed, 2, 0, name), 1);
    EXPECT_EQ(takeCalls(), Calls{"getProgramName 2"});
    // Index 3 equals the program count. It is refused before the processor is asked for a name.
    EXPECT_EQ(dispatch(vst::effGetProgramNameIndexed, 3, 0, name), 0);
    EXPECT_TRUE(takeCalls().empty());

    char newName[] = "Hall";
    dispatch(vst::effSetProgramName, 0, 0, newName);
    EXPECT_EQ(takeCalls(), Calls{"changeProgramName 1 Hall"});
}

TEST_F(AdapterTest, ChunkRequestsMapOntoTheStateOperations)
{
    // A second round shows that a repeated request starts from an empty block: with the first
    // round's bytes kept, the bank would come back with more than 4.
    for (int round = 0; round < 2; ++round)
    {
        void* data = nullptr;
        // Index 0 asks for the whole bank and 1 for the current program. The bytes are compared
        // before the next request, which may reuse the memory behind the pointer.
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
    // Any index other than 0 means the current program; 5 is treated like 1.
    EXPECT_EQ(dispatch(vst::effSetChunk, 5, 12, bytes), 0);
    EXPECT_EQ(filter->lastSetData, bytes);
    // An empty size, a negative size and a null pointer are each dropped before they reach the
    // processor, so the log below holds just the two valid loads.
    EXPECT_EQ(dispatch(vst::effSetChunk, 0, 0, bytes), 0);
    EXPECT_EQ(dispatch(vst::effSetChunk, 1, -1, bytes), 0);
    EXPECT_EQ(dispatch(vst::effSetChunk, 1, 40, nullptr), 0);
    EXPECT_EQ(takeCalls(),
              (Calls{"setStateInformation 40", "setCurrentProgramStateInformation 12"}));
}

TEST_F(AdapterTest, EventsReachNothing)
{
    // The list is all zeros; what counts is that the request is answered with 0 and that no
    // processor call follows.
    int list[16] = {};
    EXPECT_EQ(dispatch(vst::effProcessEvents, 0, 0, list), 0);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(AdapterTest, ParameterEntriesPassIndicesAndValuesThrough)
{
    effect->setParameter(effect, 4, 0.625f);
    // The filter has 5 parameters, so 9 here and -3 below are out of range. The adapter forwards
    // them unchanged, which leaves the range check to the processor.
    effect->setParameter(effect, 9, 0.125f);
    EXPECT_EQ(effect->getParameter(effect, -3), 0.375f);
    EXPECT_EQ(takeCalls(),
              (Calls{"setParameter 4 0.625", "setParameter 9 0.125", "getParameter -3"}));
}

TEST_F(AdapterTest, ANotifyingSetReachesTheProcessorFirstThenTheHost)
{
    // The processor has to hold the new value before the host hears of it, so a host that reads
    // the parameter back at once gets 0.25.
    filter->setParameterNotifyingHost(3, 0.25f);
    EXPECT_EQ(takeCalls(), (Calls{"setParameter 3 0.25", "host automate 3 0.25"}));

    // Indices the record does not count are never reported to the host.
    filter->setParameterNotifyingHost(5, 0.75f);
    EXPECT_EQ(takeCalls(), Calls{"setParameter 5 0.75"});
}

// The limit counts bytes of text without the terminating zero, so a buffer needs limit + 1 bytes.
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
    // One character of three UTF-8 bytes, which does not fit when fewer than three remain.
    const std::string euro = "\xE2\x82\xAC";
    // In the second row the two-byte letter ends exactly at byte 8 and stays. One more letter
    // before it, as in the third row, puts its second byte at position 9, so the whole character
    // goes and 7 bytes remain. With 62 letters before the three-byte character the total is 65,
    // over the limit of 64, so 62 are left.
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
        // Sets all three texts, so the loop need not know which one the row's opcode reads.
        filter->parameterName = filter->parameterText = filter->programName = text;

        // Room for the text and its zero, then 16 guard bytes. For a limit of 8 the guard starts
        // at index 9, and a single changed byte there means the adapter wrote too far.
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
    // The record is gone with the adapter; this tells TearDown() not to use it.
    effect = nullptr;
    EXPECT_TRUE(filterDeleted);
}

//==============================================================================
// The editor opcodes. The thread running a test acts as the host's editor
// thread.
class AdapterEditorTest : public AdapterTest
{
protected:
    void SetUp() override
    {
        AdapterTest::SetUp();
        // Installed before any window is opened, then emptied, so that errors left by an earlier
        // test are not charged to this one.
        ovhost::XErrorLog::install();
        ovhost::XErrorLog::clear();
    }

    void TearDown() override
    {
        // The adapter is closed while the host window still exists, so an open editor can leave it
        // in an orderly way. The error check comes last, to include both steps.
        AdapterTest::TearDown();
        window.reset();
        EXPECT_EQ(ovhost::XErrorLog::errors(), std::vector<std::string>{});
    }

    std::intptr_t getRect(vst::ERect*& rect)
    {
        // Points the answer at a harmless address first. A nullptr afterwards was therefore
        // written by the adapter and is not just the caller's initial value.
        rect = reinterpret_cast<vst::ERect*>(&rectCanary);
        return dispatch(vst::effEditGetRect, 0, 0, &rect);
    }

    std::intptr_t openInWindow()
    {
        // Created on first use and then kept, so a second open goes into the same window. It has
        // the editor's size, which lets the picture check demand the editor's colour in every
        // pixel.
        if (window == nullptr)
            window = std::make_unique<ovhost::X11HostWindow>(
                RecordingEditor::width, RecordingEditor::height, hostBackground, 700, 400);
        return dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(window->window()));
    }

    // Whether the host window shows the editor's colour all over, idling
    // the editor as a host does until it does (bounded).
    bool windowShowsTheEditor()
    {
        // Up to 400 rounds with a pause of 5 ms, so at least 2 seconds pass before giving up. The
        // window system answers in its own time, so a single idle may not be enough.
        for (int idle = 0; idle < 400; ++idle)
        {
            dispatch(vst::effEditIdle);
            const auto picture = window->capture();
            if (std::all_of(picture.pixels().begin(), picture.pixels().end(),
                            [](std::uint32_t p) { return p == RecordingEditor::colour; }))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    static bool onMessageThread()
    {
        return juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    // Differs from the editor's colour, so a capture tells an uncovered host window from a painted
    // editor.
    static constexpr std::uint32_t hostBackground = 0xff00ff;
    std::int64_t rectCanary = 0;
    std::unique_ptr<ovhost::X11HostWindow> window;
};

TEST_F(AdapterEditorTest, WithoutAnEditorTheEditorOpcodesAnswerZero)
{
    vst::ERect* rect = nullptr;
    EXPECT_EQ(getRect(rect), 0);
    // The adapter has to replace the caller's pointer even when it has no size to offer.
    EXPECT_EQ(rect, nullptr);
    EXPECT_EQ(openInWindow(), 0);
    EXPECT_EQ(dispatch(vst::effEditIdle), 0);
    EXPECT_EQ(dispatch(vst::effEditClose), 0);
    // The size query and the open each tried to create an editor; idle and close did not.
    EXPECT_EQ(takeCalls(), (Calls{"createEditor", "createEditor"}));
    EXPECT_FALSE(onMessageThread()) << "the plug-in's own message thread runs again";
}

TEST_F(AdapterEditorTest, AnEditorThatCannotBeCreatedAnswersZeroAndLeavesNoTrace)
{
    filter->editorKind = EditorKind::throwing;
    vst::ERect* rect = nullptr;
    // The exception has to end inside the adapter and turn into the answer 0; a host calling
    // through the function pointer could not handle it.
    EXPECT_EQ(getRect(rect), 0);
    EXPECT_EQ(openInWindow(), 0);
    EXPECT_EQ(takeCalls(), (Calls{"createEditor", "createEditor"}));
    EXPECT_FALSE(onMessageThread());

    // A failed attempt must not be remembered: once the filter can create an editor, the same
    // adapter opens it.
    filter->editorKind = EditorKind::recording;
    EXPECT_EQ(openInWindow(), 1);
    EXPECT_TRUE(windowShowsTheEditor());
}

TEST_F(AdapterEditorTest, GetRectCreatesTheEditorOnceOnTheCallingThread)
{
    filter->editorKind = EditorKind::recording;

    EXPECT_EQ(dispatch(vst::effEditGetRect, 0, 0, nullptr), 0) << "no place for the answer";
    // With nowhere to put the answer, the adapter must not even create an editor.
    EXPECT_TRUE(takeCalls().empty());

    vst::ERect* rect = nullptr;
    EXPECT_EQ(getRect(rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, RecordingEditor::height);
    EXPECT_EQ(rect->right, RecordingEditor::width);
    EXPECT_EQ(takeCalls(), (Calls{"createEditor", "editor created on the message thread"}));
    // The editor belongs to the thread that asked for its size, not to the plug-in's own message
    // thread.
    EXPECT_EQ(RecordingEditor::createdOn, std::this_thread::get_id());
    EXPECT_NE(filter->getActiveEditor(), nullptr);

    vst::ERect* again = nullptr;
    EXPECT_EQ(getRect(again), 1);
    // The same address again, so a host may keep the pointer from the first query while the editor
    // exists.
    EXPECT_EQ(again, rect);
    EXPECT_TRUE(takeCalls().empty()) << "the editor is kept";
    EXPECT_TRUE(onMessageThread()) << "while an editor exists, the host's thread is JUCE's";

    EXPECT_EQ(dispatch(vst::effEditClose), 0);
    EXPECT_EQ(takeCalls(), Calls{"editor deleted on the message thread"});
    EXPECT_EQ(filter->getActiveEditor(), nullptr);
    EXPECT_FALSE(onMessageThread());
}

TEST_F(AdapterEditorTest, OpenShowsANewEditorInTheHostWindowEachTime)
{
    filter->editorKind = EditorKind::recording;
    vst::ERect* rect = nullptr;
    ASSERT_EQ(getRect(rect), 1);
    takeCalls();

    // Opening replaces the editor the size query made, and a second open
    // without a close replaces the shown one.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(openInWindow(), 1) << round;
        // The old editor is deleted before the new one is created, so one processor never has two
        // at a time.
        EXPECT_EQ(takeCalls(), (Calls{"editor deleted on the message thread", "createEditor",
                                      "editor created on the message thread"}))
            << round;
        EXPECT_TRUE(windowShowsTheEditor()) << round;
    }

    EXPECT_EQ(dispatch(vst::effEditClose), 0);
    EXPECT_EQ(takeCalls(), Calls{"editor deleted on the message thread"});
    // Closing again and idling without an editor must do nothing, as hosts may send both.
    EXPECT_EQ(dispatch(vst::effEditClose), 0);
    EXPECT_EQ(dispatch(vst::effEditIdle), 0);
    EXPECT_TRUE(takeCalls().empty());

    // The editor's window went with it: the host window shows its own
    // background again.
    const auto picture = window->capture();
    EXPECT_TRUE(std::all_of(picture.pixels().begin(), picture.pixels().end(),
                            [](std::uint32_t p) { return p == hostBackground; }));
}

TEST_F(AdapterEditorTest, IdleRunsJuceMessagesOnTheIdlingThreadWhileAnEditorIsOpen)
{
    filter->editorKind = EditorKind::recording;
    ASSERT_EQ(openInWindow(), 1);

    // Starts as the id of no thread, so the comparison below also fails if the message was never
    // delivered.
    std::thread::id ranOn;
    // Posted from another thread and joined, so the message is already queued when the single idle
    // runs.
    std::thread([&]
                { juce::MessageManager::callAsync([&] { ranOn = std::this_thread::get_id(); }); })
        .join();
    dispatch(vst::effEditIdle);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Closed, the plug-in's own thread delivers messages with no idle.
    dispatch(vst::effEditClose);
    std::promise<std::thread::id> delivered;
    juce::MessageManager::callAsync([&] { delivered.set_value(std::this_thread::get_id()); });
    auto deliveredOn = delivered.get_future();
    // Waits up to 20 seconds for the plug-in's thread. Being an assertion, it ends the test on a
    // timeout, so the get() below cannot block forever.
    ASSERT_EQ(deliveredOn.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_NE(deliveredOn.get(), std::this_thread::get_id());
}

TEST_F(AdapterEditorTest, TheHostsThreadDrivesJuceUntilTheLastEditorOfTheProcessCloses)
{
    bool secondDeleted = false;
    // The fixture does not know about this second adapter, so the test has to close it itself,
    // while secondDeleted is still in scope.
    auto* secondFilter = new RecordingFilter(5, 3, &secondDeleted);
    auto* second =
        new JuceVSTWrapper(recordingHost, std::unique_ptr<AudioFilterBase>(secondFilter));
    vst::AEffect* secondEffect = second->getAEffect();

    filter->editorKind = secondFilter->editorKind = EditorKind::recording;
    vst::ERect* rect = nullptr;
    ASSERT_EQ(getRect(rect), 1);
    ASSERT_EQ(secondEffect->dispatcher(secondEffect, vst::effEditGetRect, 0, 0, &rect, 0.0f), 1);
    // Two adapters in one process each keep their own editor, although they share JUCE's message
    // thread.
    EXPECT_NE(filter->getActiveEditor(), secondFilter->getActiveEditor());

    dispatch(vst::effEditClose);
    // The message thread is shared by the whole process, so closing one editor must not take it
    // away from the host's thread while another still needs it.
    EXPECT_TRUE(onMessageThread()) << "the second editor is still open";
    secondEffect->dispatcher(secondEffect, vst::effEditClose, 0, 0, nullptr, 0.0f);
    // The last editor is gone, and JUCE's messages return to the plug-in's own thread.
    EXPECT_FALSE(onMessageThread());

    secondEffect->dispatcher(secondEffect, vst::effClose, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(secondDeleted);
}

TEST_F(AdapterEditorTest, CloseWithAnEditorOpenDeletesTheEditorFirst)
{
    filter->editorKind = EditorKind::recording;
    ASSERT_EQ(openInWindow(), 1);
    ASSERT_TRUE(windowShowsTheEditor());
    // Empties the log after the editor is visibly open, so what follows is the shutdown alone.
    takeCalls();

    EXPECT_EQ(dispatch(vst::effClose), 1);
    effect = nullptr;
    // The editor holds a reference to its processor, so deleting the processor first would leave
    // that reference dangling during the editor's destruction.
    EXPECT_EQ(takeCalls(), (Calls{"editor deleted on the message thread", "processor deleted"}));
}
} // namespace
