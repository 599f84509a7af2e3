// The plug-in binary as a host sees it: the effect record, the identity and
// capability answers, the parameter interface and the opcodes that answer 0.

#include "HostTestSupport.h"

#include <array>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace hosttest;

// Drives a loaded plug-in through the entries of its effect record and compares every answer with
// a fixed expected value. The fixture supplies the open instance; most queries go through
// dispatch, while the processing entries are called directly on the record. Text answers land in a
// CanaryBuffer, which is then asked for its text, its terminator and whether anything was written
// past the allowed size. Tests that expect no effect save state first, as parameter values or as
// preset and bank chunks, and compare it again at the end.
constexpr std::int32_t zQ27 = 0x7A513237;

// The test body reads the record alone and sends no opcode. The flags value 0x31 is 0x01 + 0x10 +
// 0x20, one bit for each of the three abilities listed at that check, so a further flag fails the
// test as surely as a missing one.
TEST_F(PluginTest, RecordCarriesTheIdentityBeforeAnyDispatcherCall)
{
    const auto& e = plugin->effect();
    EXPECT_EQ(e.magic, 0x56737450); // 'VstP'
    EXPECT_EQ(e.uniqueID, zQ27);
    EXPECT_EQ(e.version, 0x10100);
    EXPECT_EQ(e.numInputs, 2);
    EXPECT_EQ(e.numOutputs, 2);
    EXPECT_EQ(e.initialDelay, 0);
    // Editor, replacing processing, programs as chunks; nothing else.
    EXPECT_EQ(e.flags, 0x31);
    EXPECT_EQ(e.numParams, numParameters);
    EXPECT_EQ(e.numPrograms, numPrograms);
    EXPECT_NE(e.dispatcher, nullptr);
    EXPECT_NE(e.setParameter, nullptr);
    EXPECT_NE(e.getParameter, nullptr);
    EXPECT_NE(e.processReplacing, nullptr);
}

TEST_F(PluginTest, AccumulatingAndDoubleEntriesLeaveTheOutputAlone)
{
    StereoBlock block(64);
    fillTestSignal(block.inL, block.inR);
    // Filled with 3.0 rather than zero, so that clearing the buffers shows up as well as adding to
    // them.
    std::fill(block.outL.begin(), block.outL.end(), 3.0f);
    std::fill(block.outR.begin(), block.outR.end(), 3.0f);
    plugin->effect().process(&plugin->effect(), block.inputs, block.outputs, 64);

    // The same check for doubles: an added input would give 3.25, a copied one 0.25 and a cleared
    // output 0.0, so 3.0 at the end rules out all three. Both input channels may share one buffer
    // because only the outputs are examined.
    std::vector<double> in(64, 0.25), outL(64, 3.0), outR(64, 3.0);
    double* inputs[] = {in.data(), in.data()};
    double* outputs[] = {outL.data(), outR.data()};
    plugin->effect().processDoubleReplacing(&plugin->effect(), inputs, outputs, 64);

    // ASSERT ends the test at the first changed frame, which keeps one fault from being reported
    // up to 64 times per channel. Exact comparison is right here, since the values must not have
    // been computed at all.
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_EQ(block.outL[static_cast<std::size_t>(i)], 3.0f);
        ASSERT_EQ(block.outR[static_cast<std::size_t>(i)], 3.0f);
        ASSERT_EQ(outL[static_cast<std::size_t>(i)], 3.0);
        ASSERT_EQ(outR[static_cast<std::size_t>(i)], 3.0);
    }
}

struct TextAnswer
{
    std::int32_t opcode;
    const char* expected;
};

TEST_F(PluginTest, NameVendorAndProductAreWrittenWithinSixtyFourCharacters)
{
    const TextAnswer answers[] = {
        {vst::effGetEffectName, "OV-Reverb VX"},
        {vst::effGetVendorString, "Orvane"},
        {vst::effGetProductString, "OV-Reverb VX"},
    };
    for (const auto& [opcode, expected] : answers)
    {
        // A fresh buffer per opcode, so text left by the previous query cannot pass for an answer
        // to this one.
        CanaryBuffer buffer(64);
        EXPECT_EQ(plugin->dispatch(opcode, 0, 0, buffer.data()), 1) << opcode;
        EXPECT_TRUE(buffer.terminated()) << opcode;
        EXPECT_EQ(buffer.text(), expected) << opcode;
        EXPECT_TRUE(buffer.canaryIntact()) << opcode;
    }
}

// These opcodes take no buffer and answer through the return value; 2400 stands for VST 2.4. The 0
// for effGetTailSize is also what an opcode without any handling gives, so it is left out of the
// actedOn set further down and the sweep there covers it a second time.
TEST_F(PluginTest, NumericIdentityAnswers)
{
    const std::pair<std::int32_t, std::intptr_t> answers[] = {
        {vst::effGetVendorVersion, 1000},
        {vst::effGetPlugCategory, vst::kPlugCategEffect},
        {vst::effGetVstVersion, 2400},
        {vst::effGetTailSize, 0},
    };
    for (const auto& [opcode, expected] : answers)
        EXPECT_EQ(plugin->dispatch(opcode), expected) << opcode;
}

// The answer has three values: 1 for yes, -1 for no and 0 for no statement. The near misses guard
// the comparison itself: receiveVstEvent is a prefix of a text that answers -1, so a prefix match
// would return -1 instead of 0, and the changed capitals would catch a match that ignores case.
TEST_F(PluginTest, CanDoAnswersOnlyTheWholeTextsOfTheTable)
{
    const std::pair<const char*, std::intptr_t> answers[] = {
        {"receiveVstEvents", -1},
        {"receiveVstMidiEvent", -1},
        {"receiveVstMidiEvents", -1},
        {"sendVstEvents", -1},
        {"sendVstMidiEvent", -1},
        {"sendVstMidiEvents", -1},
        {"receiveVstTimeInfo", 1},
        {"conformsToWindowRules", 1},
        // Not the table's texts: other case, cut short, lengthened, empty,
        // and capabilities the plug-in makes no statement about.
        {"ReceiveVstTimeInfo", 0},
        {"CONFORMSTOWINDOWRULES", 0},
        {"receiveVstEvent", 0},
        {"receiveVstTimeInf", 0},
        {"receiveVstTimeInfo ", 0},
        {"conformsToWindowRulesX", 0},
        {"", 0},
        {"sizeWindow", 0},
        {"bypass", 0},
        {"plugAsChannelInsert", 0},
    };
    for (const auto& [text, expected] : answers)
        EXPECT_EQ(plugin->canDo(text), expected) << '"' << text << '"';

    // A null text goes through dispatch directly and must count as an unknown capability, not be
    // read.
    EXPECT_EQ(plugin->dispatch(vst::effCanDo, 0, 0, nullptr), 0);
}

// Each of these opcodes normally uses the pointer argument, most to write an answer.
// effSetProgramName reads from it instead, so a null there must not rename anything, which is why
// the program name is checked at the end.
TEST_F(PluginTest, TextQueriesWithoutABufferWriteNothing)
{
    for (const auto opcode :
         {vst::effGetEffectName, vst::effGetVendorString, vst::effGetProductString,
          vst::effGetParamName, vst::effGetParamDisplay, vst::effGetParamLabel,
          vst::effGetProgramName, vst::effGetProgramNameIndexed, vst::effSetProgramName,
          vst::effGetChunk, vst::effEditGetRect})
        EXPECT_EQ(plugin->dispatch(opcode, 0, 0, nullptr), 0) << opcode;
    EXPECT_EQ(plugin->text(vst::effGetProgramName), "Default");
}

//==============================================================================
TEST_F(PluginTest, ParameterNamesAreCutToEightCharacters)
{
    // Names shorter than the limit, such as Decay, stay whole; the others are cut after the eighth
    // character, a space or hyphen counting like any letter.
    const char* expected[numParameters] = {"EarlySiz", "LateSize", "Decay",   "Diffusio",
                                           "Listener", "Dry-Wet",  "Volume",  "On-Off",
                                           "Left On-", "Right On", "Stereo O"};
    for (int i = 0; i < numParameters; ++i)
    {
        // The size given to CanaryBuffer counts characters without the terminator: EarlySiz fills
        // all eight and must still come back terminated.
        CanaryBuffer buffer(8);
        plugin->dispatch(vst::effGetParamName, i, 0, buffer.data());
        EXPECT_EQ(buffer.text(), expected[i]) << i;
        EXPECT_TRUE(buffer.terminated()) << i;
        EXPECT_TRUE(buffer.canaryIntact()) << i;
    }
}

TEST_F(PluginTest, ParameterTextsAndLabels)
{
    // The switches at 7 and 10 start on, those at 8 and 9 off, and everything else starts in the
    // middle. All these values are exact in binary, so the read-back can be compared with ==.
    const float defaults[numParameters] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                                           0.5f, 1.0f, 0.0f, 0.0f, 1.0f};
    const char* texts[numParameters] = {"0.50", "0.50", "0.50", "0.50", "0.50", "0.50",
                                        "0.50", "1.00", "0.00", "0.00", "1.00"};
    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_EQ(plugin->getParameter(i), defaults[i]) << i;

        CanaryBuffer display(64);
        plugin->dispatch(vst::effGetParamDisplay, i, 0, display.data());
        EXPECT_EQ(display.text(), texts[i]) << i;
        EXPECT_TRUE(display.canaryIntact()) << i;

        // Values carry no unit.
        CanaryBuffer label(8);
        plugin->dispatch(vst::effGetParamLabel, i, 0, label.data());
        EXPECT_EQ(label.text(), "") << i;
        EXPECT_TRUE(label.canaryIntact()) << i;
    }
}

// In fixed notation with two decimals the largest float takes 39 digits, a point and two more
// digits, 42 characters in all, and 43 with a minus sign, which fits in 64. The check for more
// than 30 characters shows that the value was neither limited to the 0 to 1 range nor shortened on
// its way into the text.
TEST_F(PluginTest, TheLongestValueTextStaysWithinSixtyFourCharacters)
{
    for (const float extreme : {-3.4028235e38f, 3.4028235e38f})
    {
        plugin->setParameter(6, extreme);
        CanaryBuffer display(64);
        plugin->dispatch(vst::effGetParamDisplay, 6, 0, display.data());
        EXPECT_TRUE(display.terminated());
        EXPECT_TRUE(display.canaryIntact());
        EXPECT_GT(display.text().size(), 30u);
    }
}

// The values are chosen to suffer from rounding: 1e-7f would turn into 0 if it were kept with the
// two decimals of the display, and 0.123456789f would lose digits. The indices are out of order on
// purpose of coverage, so storing does not depend on a sequence.
TEST_F(PluginTest, ParametersAreStoredBitForBitAndReadBack)
{
    const std::pair<int, float> settings[] = {{3, 0.7f},         {0, 0.0f}, {6, 1.0f},
                                              {5, 0.123456789f}, {8, 1.0f}, {2, 1e-7f}};
    for (const auto& [index, value] : settings)
    {
        plugin->setParameter(index, value);
        EXPECT_EQ(plugin->getParameter(index), value) << index;
    }
    // Parameter 3 was set first and five others were written since, so this also shows that none
    // of them spilled into it.
    EXPECT_EQ(plugin->text(vst::effGetParamDisplay, 3), "0.70");
}

TEST_F(PluginTest, OutOfRangeParameterIndicesChangeNothingAndReadEmpty)
{
    // Snapshot for the final comparison. The value written below, 0.25, differs from all defaults,
    // so a bad index that landed on a real parameter would be noticed.
    std::vector<float> before;
    for (int i = 0; i < numParameters; ++i)
        before.push_back(plugin->getParameter(i));

    // 11 is the first index past the end, where an off-by-one bound would fail. INT_MIN and
    // INT_MAX catch bounds checks that rely on arithmetic which can overflow.
    for (const std::int32_t index : {-1, 11, 12, 1000, INT_MIN, INT_MAX})
    {
        plugin->setParameter(index, 0.25f);
        EXPECT_EQ(plugin->getParameter(index), 0.0f) << index;

        for (const auto opcode : {vst::effGetParamName, vst::effGetParamDisplay})
        {
            // The room matches the query: eight characters for a name, 64 for a value text.
            CanaryBuffer buffer(opcode == vst::effGetParamName ? 8 : 64);
            plugin->dispatch(opcode, index, 0, buffer.data());
            EXPECT_EQ(buffer.text(), "") << index;
            EXPECT_TRUE(buffer.canaryIntact()) << index;
        }
    }

    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ(plugin->getParameter(i), before[static_cast<std::size_t>(i)]) << i;
}

TEST_F(PluginTest, EveryParameterAndOnlyTheParametersCanBeAutomated)
{
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ(plugin->dispatch(vst::effCanBeAutomated, i), 1) << i;
    // With valid indices running from 0 to 10, -1 and 11 are the nearest ones outside on either
    // side.
    for (const std::int32_t index : {-1, 11, INT_MAX})
        EXPECT_EQ(plugin->dispatch(vst::effCanBeAutomated, index), 0) << index;
}

// A host takes an automation report as an edit made in the plug-in. Reporting back values the host
// itself has just set could make it record its own playback.
TEST_F(PluginTest, AHostSetParameterIsNotEchoedBackAsAutomation)
{
    for (int i = 0; i < numParameters; ++i)
        plugin->setParameter(i, 0.3f);
    EXPECT_TRUE(plugin->automation().empty());
}

//==============================================================================
TEST_F(PluginTest, EventsAreNeitherReadNorPassedOn)
{
    const auto preset = plugin->getChunk(true);
    const auto bank = plugin->getChunk(false);

    vst::VstEvents none{};
    vst::VstEvents bogus{};
    bogus.numEvents = 1000; // entries that do not exist: reading them would crash
    bogus.events[0] = reinterpret_cast<void*>(0x10);
    // The null entry needs its cast so that the list has a single element type. All three calls
    // must answer 0 alike: an empty list, a list with unreadable entries and no list.
    for (vst::VstEvents* events : {&none, &bogus, static_cast<vst::VstEvents*>(nullptr)})
        EXPECT_EQ(plugin->dispatch(vst::effProcessEvents, 0, 0, events), 0);

    EXPECT_EQ(plugin->getChunk(true), preset);
    EXPECT_EQ(plugin->getChunk(false), bank);
}

// Opcodes the plug-in does not act on: they answer 0, write nothing into
// the buffer they are given and change no state. Closing and idling an
// editor that is not open are among them; opening one takes a window
// (PluginEditorTest.cpp), which a buffer is not.
TEST_F(PluginTest, EveryOtherOpcodeAnswersZeroAndTouchesNothing)
{
    // Left out of the sweep because they do act: effClose, for one, would end the instance that
    // the rest of the test still uses. An opcode that gains a handler has to be added here, or the
    // sweep will expect 0 and an untouched buffer from it.
    const std::set<std::int32_t> actedOn = {vst::effClose,
                                            vst::effSetProgram,
                                            vst::effGetProgram,
                                            vst::effSetProgramName,
                                            vst::effGetProgramName,
                                            vst::effGetParamLabel,
                                            vst::effGetParamDisplay,
                                            vst::effGetParamName,
                                            vst::effSetSampleRate,
                                            vst::effSetBlockSize,
                                            vst::effMainsChanged,
                                            vst::effEditGetRect,
                                            vst::effEditOpen,
                                            vst::effGetChunk,
                                            vst::effSetChunk,
                                            vst::effCanBeAutomated,
                                            vst::effGetProgramNameIndexed,
                                            vst::effGetPlugCategory,
                                            vst::effGetEffectName,
                                            vst::effGetVendorString,
                                            vst::effGetProductString,
                                            vst::effGetVendorVersion,
                                            vst::effCanDo,
                                            vst::effGetVstVersion};

    std::vector<std::int32_t> others;
    for (std::int32_t opcode = 0; opcode <= 90; ++opcode)
        if (actedOn.count(opcode) == 0)
            others.push_back(opcode);
    // Values outside the contiguous range, negative and extreme ones included, to catch an opcode
    // used as an index without a bounds check.
    others.insert(others.end(), {-1, 200, 0x7FFF, INT_MIN, INT_MAX});

    // Moves the state away from the defaults, so that an opcode which resets parameters changes
    // the chunks.
    plugin->setParameter(2, 0.8f);
    const auto preset = plugin->getChunk(true);
    const auto bank = plugin->getChunk(false);

    for (const auto opcode : others)
    {
        CanaryBuffer buffer(256);
        // Index, value, pointer and float are all nonzero, so an opcode that made use of any of
        // them would have something to act on.
        EXPECT_EQ(plugin->dispatch(opcode, 1, 1, buffer.data(), 1.0f), 0) << opcode;
        EXPECT_TRUE(buffer.untouched()) << opcode;
    }

    // Compared once after the whole sweep, so a failure here tells that some opcode changed the
    // state but not which one.
    EXPECT_EQ(plugin->getChunk(true), preset);
    EXPECT_EQ(plugin->getChunk(false), bank);
}
} // namespace
