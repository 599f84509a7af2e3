// The bank of 128 programs: selection, edits following setParameter, names
// and indices outside the bank.
#include "PluginTestSupport.h"

#include <limits>

using namespace plugintest;

namespace
{
// Compares bit patterns rather than floats, so 0.0f and -0.0f count as different and a NaN could
// match itself. The vector is indexed without a check and must hold at least 11 values in
// parameter order.
void expectLiveValues(DemoJuceFilter& filter, const std::vector<float>& expected)
{
    for (int index = 0; index < 11; ++index)
        EXPECT_EQ(bitsOf(filter.getParameter(index)),
                  bitsOf(expected[static_cast<std::size_t>(index)]))
            << "parameter " << index;
}

const std::vector<float> defaultValues{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                                       0.5f, 1.0f, 0.0f, 0.0f, 1.0f};

// Works because programName is the last attribute of the preset text. The name is compared as
// written there, so one holding characters that get escaped would have to be passed in escaped
// form.
bool presetNameIs(DemoJuceFilter& filter, const std::string& name)
{
    return presetTextOf(filter).ends_with(" programName=\"" + name + "\"/>");
}
} // namespace

TEST(Programs, ANewProcessorHas128DefaultProgramsAndProgramZeroSelected)
{
    DemoJuceFilter filter;
    EXPECT_EQ(filter.getNumPrograms(), 128);
    EXPECT_EQ(filter.getCurrentProgram(), 0);

    for (int program = 0; program < 128; ++program)
        EXPECT_EQ(filter.getProgramName(program), juce::String("Default")) << program;

    // Program 0 comes last because it is already selected at the start; by then the selection has
    // moved to 64, so going back is a real change.
    for (const int program : {127, 64, 0})
    {
        filter.setCurrentProgram(program);
        EXPECT_EQ(filter.getCurrentProgram(), program);
        expectLiveValues(filter, defaultValues);
    }
}

TEST(Programs, EditsGoToTheCurrentProgramAndComeBackWhenItIsSelected)
{
    DemoJuceFilter filter;
    filter.setParameter(decayParam, 0.8f);

    // The 0.8 set above belongs to program 0, so program 5 must still show the defaults. Values
    // leaking from one program to the next would show here.
    filter.setCurrentProgram(5);
    expectLiveValues(filter, defaultValues);
    filter.setParameter(dryWetParam, 0.1f);

    filter.setCurrentProgram(0);
    auto expected = defaultValues;
    expected[decayParam] = 0.8f;
    expectLiveValues(filter, expected);

    filter.setCurrentProgram(5);
    expected = defaultValues;
    expected[dryWetParam] = 0.1f;
    expectLiveValues(filter, expected);
}

TEST(Programs, SelectingAProgramSendsOneMessageAndKeepsProgramName)
{
    DemoJuceFilter filter;
    filter.changeProgramName(0, "Room");
    filter.setCurrentProgram(7);
    // The values run from 0.00 to 0.10 and differ for each index, so two swapped parameters would
    // be noticed.
    for (int index = 0; index < 11; ++index)
        filter.setParameter(index, 0.01f * static_cast<float>(index));
    filter.setCurrentProgram(0);

    // The counter is created after program 7 has been filled and left again, because the selection
    // below is the one being measured.
    ChangeCounter counter(filter);
    filter.setCurrentProgram(7);
    deliverPendingMessages();

    EXPECT_EQ(counter.count, 1) << "the eleven changes merge into one message";
    EXPECT_EQ(filter.getCurrentProgram(), 7);
    for (int index = 0; index < 11; ++index)
        EXPECT_EQ(bitsOf(filter.getParameter(index)), bitsOf(0.01f * static_cast<float>(index)));
    // Two names are in play: programName, last set to "Room" through program 0, and the bank's own
    // name for program 7, still "Default". Selecting a program does not copy the second into the
    // first.
    EXPECT_TRUE(presetNameIs(filter, "Room")) << presetTextOf(filter);
    EXPECT_EQ(filter.getProgramName(7), juce::String("Default"));
}

TEST(Programs, RenamingAnyProgramAlsoSetsProgramNameWithoutAMessage)
{
    DemoJuceFilter filter;
    ChangeCounter counter(filter);

    // Program 3 is not the current one, yet the preset text below must carry "Hall" while programs
    // 0 and 3 keep separate names in the bank.
    filter.changeProgramName(3, "Hall");
    deliverPendingMessages();

    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(filter.getProgramName(3), juce::String("Hall"));
    EXPECT_EQ(filter.getProgramName(0), juce::String("Default"));
    EXPECT_EQ(filter.getCurrentProgram(), 0);
    EXPECT_TRUE(presetNameIs(filter, "Hall")) << presetTextOf(filter);

    // Longer than the 24 characters a host sees: kept whole here.
    const juce::String longName("A name of more than twenty-four characters");
    filter.changeProgramName(0, longName);
    EXPECT_EQ(filter.getProgramName(0), longName);
}

TEST(Programs, IndicesOutsideTheBankChangeNothingAndHaveNoName)
{
    DemoJuceFilter filter;
    // A non-zero program and a changed value make the starting state distinct, so an index wrongly
    // clamped or reset to 0 would alter the snapshot.
    filter.setCurrentProgram(2);
    filter.setParameter(listenerParam, 0.9f);
    const auto before = observe(filter);

    // -1 and 128 are the nearest indices outside 0 to 127; the two int limits would expose index
    // arithmetic that overflows.
    for (const int index :
         {-1, 128, 129, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    {
        SCOPED_TRACE(index);
        filter.setCurrentProgram(index);
        // A valid rename also sets programName, so a rejected one must leave that untouched as
        // well as the bank.
        filter.changeProgramName(index, "Lost");
        EXPECT_EQ(filter.getProgramName(index), juce::String());
        EXPECT_EQ(observe(filter), before);
    }
}

TEST(Programs, TheEditorSizeIsKeptButNotSaved)
{
    DemoJuceFilter filter;
    EXPECT_EQ(filter.savedEditorWidth, 450);
    EXPECT_EQ(filter.savedEditorHeight, 223);
    const auto before = observe(filter);

    filter.savedEditorWidth = 600;
    filter.savedEditorHeight = 300;
    EXPECT_EQ(observe(filter), before);
    // A fresh processor still has the default width, so the size belongs to each instance and is
    // not shared between them.
    EXPECT_EQ(DemoJuceFilter().savedEditorWidth, 450);
}
