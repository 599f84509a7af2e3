// The preset and bank chunks: their exact bytes, round trips, the readers'
// rules for letter case, missing and malformed attributes, malformed chunks,
// and independence from the process locale.
#include "PluginTestSupport.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <random>

using namespace plugintest;

namespace
{
// The order is that of the parameter indices, so position k here goes with value k of a program.
// The spelling matters too, since bankText puts these keys into text that is compared exactly with
// what the processor writes.
const char* const stateKeys[] = {
    "fEarlySize", "fLateSize", "fDecay",         "fDiffusion",      "fListenerPos",    "fMix",
    "fVolume",    "fOnButton", "fLeftSelButton", "fRightSelButton", "fStereoSelButton"};

// Position by position the default value for the key above, in written form: whole numbers have no
// decimal point, so 1.0 is "1".
const char* const defaultTexts[] = {"0.5", "0.5", "0.5", "0.5", "0.5", "0.5",
                                    "0.5", "1",   "0",   "0",   "1"};

const std::string defaultPreset =
    "<OV-REVERB_VX_PRESET Version=\"1.1.0\" fEarlySize=\"0.5\" fLateSize=\"0.5\" fDecay=\"0.5\" "
    "fDiffusion=\"0.5\" fListenerPos=\"0.5\" fMix=\"0.5\" fVolume=\"0.5\" fOnButton=\"1\" "
    "fLeftSelButton=\"0\" fRightSelButton=\"0\" fStereoSelButton=\"1\" programName=\"Default\"/>";

// A bank text built by the format's rules: values[program][k] and names.
std::string bankText(const std::vector<std::vector<std::string>>& values,
                     const std::vector<std::string>& names)
{
    // Values and names are inserted as they are, so callers must pass them already formatted and
    // escaped. Both lists need one entry per program, and each row needs 11 texts.
    std::string text = "<OV-REVERB_VX_BANK Version=\"1.1.0\"";
    for (std::size_t program = 0; program < values.size(); ++program)
    {
        const auto number = std::to_string(program);
        // The program number is appended to the key, so program 5's third value becomes fDecay5.
        for (std::size_t k = 0; k < 11; ++k)
            text.append(" ")
                .append(stateKeys[k])
                .append(number)
                .append("=\"")
                .append(values[program][k])
                .append("\"");
        // The name follows the program's 11 values, and its key starts with a capital P here,
        // unlike programName in the preset.
        text.append(" ProgramName")
            .append(number)
            .append("=\"")
            .append(names[program])
            .append("\"");
    }
    return text + "/>";
}

// Each of the 128 rows is its own copy, so a test can alter one program's expected value without
// touching the others.
std::vector<std::vector<std::string>> sameValuesEverywhere(const std::vector<std::string>& row)
{
    return std::vector<std::vector<std::string>>(128, row);
}

std::vector<std::string> defaultRow()
{
    return {std::begin(defaultTexts), std::end(defaultTexts)};
}

// The attributes are pasted directly behind the version, so the argument must begin with a space
// unless it is empty.
std::string presetWith(const std::string& attributes)
{
    return "<OV-REVERB_VX_PRESET Version=\"1.1.0\"" + attributes + "/>";
}

std::vector<float> liveValuesOf(DemoJuceFilter& filter)
{
    std::vector<float> values;
    for (int index = 0; index < 11; ++index)
        values.push_back(filter.getParameter(index));
    return values;
}

// Turning floats into bit patterns lets whole vectors be compared exactly, with -0 kept apart from
// 0.
std::vector<std::uint32_t> bitsOfAll(const std::vector<float>& values)
{
    std::vector<std::uint32_t> bits;
    for (const float v : values)
        bits.push_back(bitsOf(v));
    return bits;
}

// Goes through setParameter, so the values reach both the live state and the record of the current
// program. The vector must hold at least 11 values.
void setAll(DemoJuceFilter& filter, const std::vector<float>& values)
{
    for (int index = 0; index < 11; ++index)
        filter.setParameter(index, values[static_cast<std::size_t>(index)]);
}

// Switches the locale of the whole process for one scope. The destructor sets "C" rather than the
// earlier locale, which suits tests that run in "C" otherwise.
class ScopedLocale final
{
public:
    explicit ScopedLocale(const char* name) : applied(std::setlocale(LC_ALL, name) != nullptr) {}
    ~ScopedLocale() { std::setlocale(LC_ALL, "C"); }
    // False when the locale is not installed; setlocale then returns null and leaves the locale as
    // it was, so tests must check this before relying on the switch.
    const bool applied;
};
} // namespace

TEST(StateChunks, ANewProcessorsPresetChunkIs251BytesInTheChunkLayout)
{
    DemoJuceFilter filter;
    juce::MemoryBlock chunk;
    filter.getCurrentProgramStateInformation(chunk);

    // The size is 8 header bytes, 241 of text, a terminator and a padding byte. It is asserted
    // because the fixed offsets read below would run past a shorter chunk.
    ASSERT_EQ(chunk.getSize(), 251u);
    const auto bytes = bytesOf(chunk);
    // Bytes 4 to 7 are the length word, lowest byte first. It counts the text alone, so it is 241
    // and not 251.
    const std::vector<std::uint8_t> header{0x56, 0x43, 0x32, 0x21, 241, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8), header);
    EXPECT_EQ(textOf(chunk), defaultPreset);
    EXPECT_EQ(defaultPreset.size(), 241u);
    EXPECT_EQ(bytes[249], 0) << "terminator";
    EXPECT_EQ(bytes[250], 0) << "padding";
}

TEST(StateChunks, ANewProcessorsBankChunkIs29318BytesWith1537Attributes)
{
    DemoJuceFilter filter;
    juce::MemoryBlock chunk;
    filter.getStateInformation(chunk);

    // Again 10 bytes more than the text: 29308 + 8 + 2. The attributes are the version plus 12 for
    // each of 128 programs, 1 + 128 * 12 = 1537.
    ASSERT_EQ(chunk.getSize(), 29318u);
    const auto bytes = bytesOf(chunk);
    // The length is little-endian: 0x727C is 114 * 256 + 124 = 29308.
    const std::vector<std::uint8_t> header{0x56, 0x43, 0x32, 0x21, 0x7C, 0x72, 0, 0}; // 29308
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8), header);
    EXPECT_EQ(textOf(chunk), bankText(sameValuesEverywhere(defaultRow()),
                                      std::vector<std::string>(128, "Default")));
    EXPECT_EQ(bytes[29316], 0);
    EXPECT_EQ(bytes[29317], 0);
}

TEST(StateChunks, NumbersAreWrittenAsPercentPoint9g)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Nine significant digits are enough to tell any two floats apart, which the round trips rely
    // on. That is why 0.7f appears as 0.699999988, the nearest float, and 123456789 as 123456792,
    // since floats of that size are 8 apart.
    const Case cases[] = {
        {0.5f, "0.5"},
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.7f, "0.699999988"},
        {0.00001f, "9.99999975e-06"},
        {123456789.0f, "123456792"},
        {1.0e30f, "1.00000002e+30"},
        {-2.5f, "-2.5"},
        {std::numeric_limits<float>::denorm_min(), "1.40129846e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };

    for (const auto& c : cases)
    {
        DemoJuceFilter filter;
        filter.setParameter(dryWetParam, c.value);
        const auto text = presetTextOf(filter);
        // The leading space and both quotes are part of the search, so a longer number that merely
        // starts with the expected digits does not match.
        EXPECT_NE(text.find(" fMix=\"" + std::string(c.text) + "\" "), std::string::npos)
            << c.value << ": " << text;
    }
}

TEST(StateChunks, NamesAreEscapedByTheTable)
{
    struct Case
    {
        juce::String name;
        const char* written;
    };
    // Line feed, return and tab are written as references because an XML reader may turn them into
    // spaces when they stand raw in an attribute. Characters outside ASCII become one decimal
    // reference per code point, so the last character of the UTF-8 case is a single 128512 and not
    // two surrogates.
    const Case cases[] = {
        {"Plain Name 09", "Plain Name 09"},
        {" .,;:-()_+=?!'#@[]/\\*%~{}", " .,;:-()_+=?!'#@[]/\\*%~{}"},
        {"a&b", "a&amp;b"},
        {"\"q\"", "&quot;q&quot;"},
        {"<>", "&lt;&gt;"},
        {"line\nfeed\rreturn\ttab", "line&#10;feed&#13;return&#9;tab"},
        {"$^`|", "&#36;&#94;&#96;&#124;"},
        {juce::String(juce::CharPointer_UTF8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80")),
         "&#233;&#8364;&#128512;"},
        {"", ""},
    };

    for (const auto& c : cases)
    {
        DemoJuceFilter filter;
        filter.changeProgramName(0, c.name);
        EXPECT_TRUE(
            presetTextOf(filter).ends_with(" programName=\"" + std::string(c.written) + "\"/>"))
            << presetTextOf(filter);
        // In the bank the name is followed by program 1's first key; including that key proves
        // that the name ends exactly where expected.
        EXPECT_TRUE(bankTextOf(filter).find(" ProgramName0=\"" + std::string(c.written) +
                                            "\" fEarlySize1") != std::string::npos);
    }
}

namespace
{
// Floats of every kind: random bit patterns (NaN aside), the edges, and the
// values the tests use elsewhere.
std::vector<float> interestingFloats()
{
    std::vector<float> values{0.0f,
                              -0.0f,
                              0.7f,
                              1.0e-5f,
                              std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::denorm_min(),
                              -std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::nextafter(1.0f, 2.0f),
                              std::nextafter(1.0f, 0.0f)};
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    // 2200 values make 200 full sets of 11. The bank test needs 128 * 11 = 1408 of them.
    while (values.size() < 11 * 200)
    {
        const std::uint32_t bits = random();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // NaN is left out because its many bit patterns cannot be told apart in the text; it has a
        // test of its own.
        if (!std::isnan(value))
            values.push_back(value);
    }
    return values;
}
} // namespace

TEST(StateRoundTrip, PresetGivesBackEveryValueBitForBit)
{
    const auto values = interestingFloats();
    DemoJuceFilter source;
    DemoJuceFilter target;

    // Both processors are reused for all 200 sets. That works because a written preset holds all
    // 11 values, so each load replaces everything the previous one left.
    for (std::size_t first = 0; first + 11 <= values.size(); first += 11)
    {
        const std::vector<float> set(values.begin() + static_cast<std::ptrdiff_t>(first),
                                     values.begin() + static_cast<std::ptrdiff_t>(first + 11));
        setAll(source, set);
        juce::MemoryBlock chunk;
        source.getCurrentProgramStateInformation(chunk);
        target.setCurrentProgramStateInformation(chunk.getData(),
                                                 static_cast<int>(chunk.getSize()));
        // Stops at the first differing set and prints its text, instead of reporting up to 200
        // failures.
        ASSERT_EQ(bitsOfAll(liveValuesOf(target)), bitsOfAll(set)) << textOf(chunk);
    }
}

TEST(StateRoundTrip, PresetNameComesBackUnchanged)
{
    // The empty name matters because the target starts as "Default": an empty attribute has to
    // replace the name, while a missing one would keep it.
    const juce::String names[] = {
        "Hall & <Room>",
        "\"Quoted\" 'single'",
        juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xc3\x9f")),
        "tab\tline\nreturn\r$^`|",
        "",
    };
    for (const auto& name : names)
    {
        DemoJuceFilter source;
        DemoJuceFilter target;
        source.changeProgramName(0, name);
        juce::MemoryBlock chunk;
        source.getCurrentProgramStateInformation(chunk);
        target.setCurrentProgramStateInformation(chunk.getData(),
                                                 static_cast<int>(chunk.getSize()));

        EXPECT_EQ(target.getProgramName(0), name);
        EXPECT_EQ(presetTextOf(target), presetTextOf(source));
    }
}

TEST(StateRoundTrip, BankGivesBackEveryProgramAndLeavesTheLiveValues)
{
    const auto values = interestingFloats();
    DemoJuceFilter source;
    for (int program = 0; program < 128; ++program)
    {
        source.setCurrentProgram(program);
        // Program p takes values p * 11 to p * 11 + 10, so every program gets its own slice and a
        // mix-up between programs shows.
        for (int index = 0; index < 11; ++index)
            source.setParameter(index, values[static_cast<std::size_t>(program * 11 + index)]);
        source.changeProgramName(program, juce::String(juce::CharPointer_UTF8("N\xc3\xa4me & <")) +
                                              juce::String(program));
    }
    source.setCurrentProgram(0);

    DemoJuceFilter target;
    // The target gets its own volume and programName so that anything the bank load wrongly copies
    // into the live state changes livePreset.
    target.setParameter(volumeParam, 0.2f);
    target.changeProgramName(0, "Kept");
    const auto livePreset = presetTextOf(target);

    juce::MemoryBlock chunk;
    source.getStateInformation(chunk);
    target.setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));

    // The bank texts match although the two processors have different programName values, so that
    // name is not part of the bank.
    EXPECT_EQ(bankTextOf(target), bankTextOf(source));
    EXPECT_EQ(presetTextOf(target), livePreset) << "live values and programName are kept";
    EXPECT_EQ(target.getCurrentProgram(), 0);

    // Selecting a program brings the loaded values in.
    target.setCurrentProgram(77);
    for (int index = 0; index < 11; ++index)
        EXPECT_EQ(bitsOf(target.getParameter(index)),
                  bitsOf(values[static_cast<std::size_t>(77 * 11 + index)]));
    EXPECT_EQ(target.getProgramName(77), juce::String(juce::CharPointer_UTF8("N\xc3\xa4me & <77")));
}

TEST(StateRoundTrip, NotANumberStaysNotANumber)
{
    DemoJuceFilter source;
    DemoJuceFilter target;
    source.setParameter(decayParam, std::numeric_limits<float>::quiet_NaN());
    juce::MemoryBlock chunk;
    source.getCurrentProgramStateInformation(chunk);
    target.setCurrentProgramStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
    // Only being NaN is promised, not the bit pattern, and an equality check would fail because
    // NaN does not equal itself.
    EXPECT_TRUE(std::isnan(target.getParameter(decayParam)));
}

TEST(PresetLoad, WritesTheLiveValuesAndTheCurrentProgramWithoutTellingTheHost)
{
    // Counts the notifications a host would get. It is declared before the filter, so it outlives
    // the filter that holds a pointer to it.
    class NoHost final : public AudioFilterBase::FilterNativeCallbacks
    {
    public:
        void informHostOfParameterChange(int, float) override { ++calls; }
        int calls = 0;
    } host;

    DemoJuceFilter filter;
    filter.setHostCallbacks(&host);
    // Program 9 is current, so the load must write to that record and not to program 0.
    filter.setCurrentProgram(9);
    ChangeCounter counter(filter);

    loadPreset(filter, chunkAround(presetWith(" fEarlySize=\"0.125\" fMix=\"0.25\" "
                                              "fOnButton=\"0\" programName=\"Loaded\"")));
    deliverPendingMessages();
    filter.setHostCallbacks(nullptr);

    EXPECT_EQ(host.calls, 0);
    // The several values and the name changed by one load still reach listeners as a single
    // message.
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(filter.getParameter(earlySizeParam), 0.125f);
    EXPECT_EQ(filter.getParameter(dryWetParam), 0.25f);
    EXPECT_EQ(filter.getParameter(onOffParam), 0.0f);
    EXPECT_EQ(filter.getProgramName(9), juce::String("Loaded"));

    // The record of program 9 holds the loaded values too.
    filter.setCurrentProgram(0);
    filter.setCurrentProgram(9);
    EXPECT_EQ(filter.getParameter(dryWetParam), 0.25f);

    // programName stays with the load after another program is selected.
    filter.setCurrentProgram(3);
    EXPECT_TRUE(presetTextOf(filter).ends_with(" programName=\"Loaded\"/>"));
}

TEST(PresetLoad, MissingAttributesKeepTheLiveValuesAndName)
{
    DemoJuceFilter filter;
    // These values differ from the defaults, which separates keeping the live value from falling
    // back to the default of 0.5.
    filter.setParameter(dryWetParam, 0.3f);
    filter.setParameter(volumeParam, 0.9f);
    filter.changeProgramName(0, "Before");

    loadPreset(filter, chunkAround(presetWith(" fDecay=\"0.75\"")));

    EXPECT_EQ(filter.getParameter(dryWetParam), 0.3f);
    EXPECT_EQ(filter.getParameter(volumeParam), 0.9f);
    EXPECT_EQ(filter.getParameter(decayParam), 0.75f);
    EXPECT_EQ(filter.getProgramName(0), juce::String("Before"));

    // An element with no attributes at all loads and keeps everything.
    const auto before = observe(filter);
    loadPreset(filter, chunkAround("<OV-REVERB_VX_PRESET/>"));
    EXPECT_EQ(observe(filter), before);
}

TEST(PresetLoad, ValuesAreReadByTheirLongestNumericPrefix)
{
    struct Case
    {
        const char* text;
        float expected;
    };
    // An unreadable or empty value becomes 0 and does not count as missing. References are
    // resolved before the number is read, so "&#48;.75" is "0.75". "1e39" fits a double but
    // exceeds the largest float, about 3.4e38, and so ends as infinity.
    const Case cases[] = {
        {"abc", 0.0f},
        {"", 0.0f},
        {"  0.25", 0.25f},
        {"0.25abc", 0.25f},
        {"+0.5", 0.5f},
        {"-1e-2x", -0.01f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e", 1.0f},
        {"1,5", 1.0f},
        {"0x10", 0.0f},
        {"e5", 0.0f},
        {"--1", 0.0f},
        {"&#48;.75", 0.75f},
        {"1e400", std::numeric_limits<float>::infinity()},
        {"-1e-400", -0.0f},
        {"1e39", std::numeric_limits<float>::infinity()},
        {"INF", std::numeric_limits<float>::infinity()},
    };

    for (const auto& c : cases)
    {
        DemoJuceFilter filter;
        loadPreset(filter, chunkAround(presetWith(" fMix=\"" + std::string(c.text) + "\"")));
        // Comparing bits is what makes the "-1e-400" case strict: it has to give -0, which would
        // otherwise equal 0.
        EXPECT_EQ(bitsOf(filter.getParameter(dryWetParam)), bitsOf(c.expected)) << c.text;
    }
}

TEST(StateLoad, TagsAndAttributeNamesMatchInAnyLetterCase)
{
    DemoJuceFilter filter;
    loadPreset(filter, chunkAround("<ov-reverb_vx_preset version=\"1.1.0\" fmix=\"0.25\" "
                                   "FDECAY=\"0.75\" PROGRAMNAME=\"lower\"/>"));
    EXPECT_EQ(filter.getParameter(dryWetParam), 0.25f);
    EXPECT_EQ(filter.getParameter(decayParam), 0.75f);
    EXPECT_EQ(filter.getProgramName(0), juce::String("lower"));

    // In a bank key the program number follows the name, so "FMIX3" must be recognised as fMix of
    // program 3 whatever its case.
    loadBank(filter, chunkAround("<Ov-Reverb_Vx_Bank FMIX3=\"0.125\" programname3=\"three\"/>"));
    filter.setCurrentProgram(3);
    EXPECT_EQ(filter.getParameter(dryWetParam), 0.125f);
    EXPECT_EQ(filter.getProgramName(3), juce::String("three"));
}

TEST(StateLoad, TheFirstOfTwoAttributesWithOneNameCounts)
{
    DemoJuceFilter filter;
    // The second attribute differs only in case and still counts as the same name, so neither it
    // nor the third may replace 0.125.
    loadPreset(filter, chunkAround(presetWith(" fMix=\"0.125\" FMIX=\"0.25\" fMix=\"0.5\"")));
    EXPECT_EQ(filter.getParameter(dryWetParam), 0.125f);
}

TEST(BankLoad, ABankWithOnlyOneValueFillsEverythingElseFromTheLiveValues)
{
    DemoJuceFilter filter;
    const std::vector<float> live{0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 0.8f, 1.0f, 1.0f, 0.0f, 0.0f};
    setAll(filter, live);
    // This also sets programName to "Live", while program 1 keeps "Default" as its own name. The
    // load fills missing names from programName, which is why all 128 programs, including program
    // 1, end up as "Live".
    filter.changeProgramName(0, "Live");
    filter.setCurrentProgram(1); // program 1's defaults become the live values...
    setAll(filter, live);        // ...and these again

    loadBank(filter, chunkAround("<OV-REVERB_VX_BANK fDecay5=\"0.9\"/>"));

    // The live floats in their nine-digit written form; 0.1f, for example, is 0.100000001.
    const std::vector<std::string> liveRow{"0.100000001",
                                           "0.200000003",
                                           "0.300000012",
                                           "0.400000006",
                                           "0.600000024",
                                           "0.699999988",
                                           "0.800000012",
                                           "1",
                                           "1",
                                           "0",
                                           "0"};
    auto values = sameValuesEverywhere(liveRow);
    // Row 5, column 2 is fDecay5, the one value the loaded text contains; 0.9f is written as
    // 0.899999976.
    values[5][2] = "0.899999976";
    EXPECT_EQ(bankTextOf(filter), bankText(values, std::vector<std::string>(128, "Live")));
    EXPECT_EQ(filter.getCurrentProgram(), 1);
    // The current program's record was rewritten by the load, but the live parameters must be
    // exactly what they were.
    EXPECT_EQ(bitsOfAll(liveValuesOf(filter)), bitsOfAll(live));
}

TEST(BankLoad, SendsOneMessageAndLeavesTheLiveStateAlone)
{
    DemoJuceFilter filter;
    filter.setCurrentProgram(4);
    filter.setParameter(listenerParam, 0.1f);
    // Sets both program 4's name and programName to "Current". After the load they part: the
    // record says "Other", while the preset text still says "Current".
    filter.changeProgramName(4, "Current");
    const auto preset = presetTextOf(filter);
    ChangeCounter counter(filter);

    DemoJuceFilter other;
    for (int program = 0; program < 128; ++program)
        other.changeProgramName(program, "Other");
    juce::MemoryBlock chunk;
    other.getStateInformation(chunk);
    filter.setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
    deliverPendingMessages();

    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(presetTextOf(filter), preset);
    EXPECT_EQ(filter.getCurrentProgram(), 4);
    EXPECT_EQ(filter.getProgramName(4), juce::String("Other"));
}

TEST(StateLoad, MalformedChunksChangeNothingAndSendNoMessage)
{
    const std::string valid = presetWith(" fMix=\"0.25\"");
    std::vector<std::pair<const char*, std::vector<std::uint8_t>>> chunks;

    chunks.emplace_back("empty", std::vector<std::uint8_t>{});
    auto eightBytes = chunkAround(valid);
    // Leaves the header alone, without a single byte of text.
    eightBytes.resize(8);
    chunks.emplace_back("8 bytes", eightBytes);
    auto changedMagic = chunkAround(valid);
    changedMagic[0] ^= 1;
    chunks.emplace_back("changed first byte", changedMagic);
    chunks.emplace_back("length 0", chunkAround(valid, 0));
    // Text ends at the first zero byte, so this one is empty even though a valid element follows.
    chunks.emplace_back("zero at the start", chunkAround(std::string(1, '\0') + valid));
    chunks.emplace_back("not XML", chunkAround("fMix=0.25"));
    // Thirty characters end just after the opening quote of the version, so the tag is never
    // closed.
    chunks.emplace_back("cut by its length word", chunkAround(valid, 30));
    auto cutBySize = chunkAround(valid);
    // The length word still gives the full text, but only 32 characters are present, and the cut
    // falls inside the version number.
    cutBySize.resize(40);
    chunks.emplace_back("cut by the chunk size", cutBySize);
    chunks.emplace_back("another element", chunkAround("<PRESET fMix=\"0.25\"/>"));
    chunks.emplace_back("unquoted value", chunkAround("<OV-REVERB_VX_PRESET fMix=0.25/>"));
    // XML predefines only amp, lt, gt, quot and apos, so nbsp is unknown. The whole chunk is
    // refused; the 0.25 in front of the reference is not used.
    chunks.emplace_back("unknown reference", chunkAround(presetWith(" fMix=\"0.25&nbsp;\"")));
    chunks.emplace_back("unclosed content", chunkAround("<OV-REVERB_VX_PRESET fMix=\"0.25\"><a>"));
    // A document type is refused even though the element after it is valid and never uses the
    // entity.
    chunks.emplace_back("document type", chunkAround("<!DOCTYPE x [<!ENTITY a \"b\">]>" + valid));
    chunks.emplace_back("garbage", std::vector<std::uint8_t>{0x56, 0x43, 0x32, 0x21, 5, 0, 0, 0,
                                                             0xff, 0xfe, 0x80, '<', '"'});

    for (const auto& [what, chunk] : chunks)
    {
        SCOPED_TRACE(what);
        DemoJuceFilter filter;
        // 0.75 is neither the default 0.5 nor the 0.25 in the chunks, so both a reset and a
        // partial load would change the snapshot.
        filter.setParameter(dryWetParam, 0.75f);
        const auto before = observe(filter);
        ChangeCounter counter(filter);

        // Each chunk goes through both readers on one processor, and neither may leave a trace.
        loadPreset(filter, chunk);
        loadBank(filter, chunk);
        deliverPendingMessages();

        EXPECT_EQ(counter.count, 0);
        EXPECT_EQ(observe(filter), before);
    }

    // Each reader takes only its own element.
    DemoJuceFilter filter;
    const auto before = observe(filter);
    // Both chunks are well formed, and the wrong reader is refused because of the element's name
    // alone.
    loadBank(filter, chunkAround(valid));
    loadPreset(filter, chunkAround("<OV-REVERB_VX_BANK fMix=\"0.25\" fMix0=\"0.25\"/>"));
    EXPECT_EQ(observe(filter), before);

    const auto chunk = chunkAround(valid);
    // A null pointer with a positive size, a negative size and a size covering only the header
    // must all be turned away before any text is read.
    filter.setCurrentProgramStateInformation(nullptr, 100);
    filter.setCurrentProgramStateInformation(chunk.data(), -1);
    filter.setStateInformation(chunk.data(), 8);
    EXPECT_EQ(observe(filter), before);
}

TEST(StateLoad, TheTextEndsAtItsLengthTheChunkEndOrAZeroByte)
{
    const std::string valid = presetWith(" fMix=\"0.25\"");
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> chunk;
    };
    // The word claims a million characters. The text must stop at the end of the chunk, since
    // reading on would leave the buffer.
    auto longWord = chunkAround(valid, 1000000);
    // 0xFFFFFFFF is the largest length the word can hold. It would be -1 as a signed number, and
    // adding the header size to it overflows 32 bits, yet the text before the zero byte has to
    // load.
    auto trailing = chunkAround(valid + std::string(1, '\0') + "<garbage", 0xFFFFFFFF);
    auto exactSize = chunkAround(valid);
    exactSize.resize(8 + valid.size()); // neither terminator nor padding
    // In each case the complete element lies before the end of the text, so it loads. What follows
    // its end is ignored, even when it is not valid XML.
    const Case cases[] = {
        {"length word beyond the chunk", longWord},
        {"zero byte before the length's end", trailing},
        {"no terminator", exactSize},
        {"text after the element", chunkAround(valid + "trailing <junk")},
        {"declaration and comments first",
         chunkAround("<?xml version=\"1.0\"?>\n<!-- saved -->\n" + valid)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        DemoJuceFilter filter;
        loadPreset(filter, c.chunk);
        EXPECT_EQ(filter.getParameter(dryWetParam), 0.25f);
    }
}

TEST(StateLoad, DeepNestingAndManyAttributesLoadWithoutRecursion)
{
    // A reader or a destructor that called itself once per level could exhaust the stack at this
    // depth.
    const int depth = 200000;
    std::string nested = "<OV-REVERB_VX_PRESET fMix=\"0.25\">";
    for (int i = 0; i < depth; ++i)
        nested += "<a>";
    for (int i = 0; i < depth; ++i)
        nested += "</a>";
    nested += "</OV-REVERB_VX_PRESET>";

    DemoJuceFilter filter;
    loadPreset(filter, chunkAround(nested));
    EXPECT_EQ(filter.getParameter(dryWetParam), 0.25f);

    // The same nesting left open is malformed.
    DemoJuceFilter unclosed;
    // Half the text holds all the opening tags but only about 25000 of the closing ones, so some
    // 175000 elements stay open.
    loadPreset(unclosed, chunkAround(nested.substr(0, nested.size() / 2)));
    // fMix stood complete in the first tag and is still not applied: values are taken only once
    // the whole element has proved well formed.
    EXPECT_EQ(unclosed.getParameter(dryWetParam), 0.5f);

    std::string crowded = "<OV-REVERB_VX_BANK";
    // The numbers run from 1000 to 300999, outside the bank, and must be skipped. A reader that
    // stopped at three digits would take fMix1000 for fMix100.
    for (int i = 0; i < 300000; ++i)
        crowded += " fMix" + std::to_string(1000 + i) + "=\"1\"";
    // The one valid key comes last, so it is found only after passing all the others.
    crowded += " fMix127=\"0.125\"/>";
    DemoJuceFilter bank;
    loadBank(bank, chunkAround(crowded));
    bank.setCurrentProgram(127);
    EXPECT_EQ(bank.getParameter(dryWetParam), 0.125f);
}

TEST(StateLocale, ChunksAreTheSameUnderAGermanLocale)
{
    // Run once per locale, so both processors get the same edits. The comma in the name is plain
    // text and has to survive next to numbers that must not contain one.
    auto prepare = [](DemoJuceFilter& filter)
    {
        filter.setParameter(earlySizeParam, 0.7f);
        filter.setParameter(dryWetParam, 1.0e-5f);
        filter.setParameter(volumeParam, -2.5f);
        filter.changeProgramName(0, juce::String(juce::CharPointer_UTF8("K\xc3\xb6ln 1,5")));
    };

    DemoJuceFilter inC;
    prepare(inC);
    const auto presetInC = presetTextOf(inC);
    const auto bankInC = bankTextOf(inC);

    std::string presetInGerman;
    std::string bankInGerman;
    float readInGerman = 0.0f;
    {
        const ScopedLocale german("de_DE.UTF-8");
        ASSERT_TRUE(german.applied) << "de_DE.UTF-8 is not generated";
        DemoJuceFilter filter;
        prepare(filter);
        presetInGerman = presetTextOf(filter);
        bankInGerman = bankTextOf(filter);

        // Reading is tested under the same locale: a parser that follows it would stop at the
        // point in "0.25" and give 0.
        loadPreset(filter, chunkAround(presetWith(" fMix=\"0.25\"")));
        readInGerman = filter.getParameter(dryWetParam);
    }

    EXPECT_EQ(presetInGerman, presetInC);
    EXPECT_EQ(bankInGerman, bankInC);
    // Checks one number literally, because two texts that were wrong in the same way would still
    // equal each other.
    EXPECT_NE(presetInC.find(" fEarlySize=\"0.699999988\" "), std::string::npos);
    EXPECT_EQ(readInGerman, 0.25f);
}
