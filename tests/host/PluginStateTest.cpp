// Programs and state chunks through the host interface.

#include "HostTestSupport.h"

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace hosttest;

// Saves and restores programs through the host interface and compares chunks byte for byte, since
// setChunk answers 0 for accepted and rejected data alike. A chunk is a four-byte magic number, a
// four-byte length word, XML text and two closing zero bytes. The helpers take that layout apart
// or build it by hand, and chunkText keeps the closing zeros while giving an empty string for a
// chunk without text. getChunk and setChunk take true for the current program and false for the
// whole bank, so a test can tell a change in one program from a change elsewhere.
std::string chunkText(const std::vector<char>& chunk)
{
    return chunk.size() > 8 ? std::string(chunk.begin() + 8, chunk.end()) : std::string();
}

// A text shorter than the prefix compares unequal and gives false, so no length check is needed
// first.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A chunk in the plug-in's layout around the given text, with a length
// word of its own.
std::vector<char> chunkAround(const std::string& text, std::uint32_t lengthWord)
{
    // Eight header bytes in front of the text and two zero bytes behind it, already set by the
    // fill.
    std::vector<char> chunk(text.size() + 10, '\0');
    const std::uint32_t magic = 0x21324356;
    for (int i = 0; i < 4; ++i)
    {
        // Lowest byte first, whatever the machine's byte order: the magic number becomes 56 43 32
        // 21, and a length word of 22 becomes 16 00 00 00.
        chunk[static_cast<std::size_t>(i)] = static_cast<char>(magic >> (8 * i));
        chunk[static_cast<std::size_t>(4 + i)] = static_cast<char>(lengthWord >> (8 * i));
    }
    std::copy(text.begin(), text.end(), chunk.begin() + 8);
    return chunk;
}

// Covers the current program only; the vectors are compared exactly, without a tolerance.
std::vector<float> parametersOf(ovhost::PluginInstance& instance)
{
    std::vector<float> values;
    for (int i = 0; i < numParameters; ++i)
        values.push_back(instance.getParameter(i));
    return values;
}

//==============================================================================
TEST_F(PluginTest, ANewInstanceHas128ProgramsNamedDefault)
{
    EXPECT_EQ(plugin->dispatch(vst::effGetProgram), 0);
    EXPECT_EQ(plugin->text(vst::effGetProgramName), "Default");
    for (int i = 0; i < numPrograms; ++i)
    {
        CanaryBuffer buffer(24);
        EXPECT_EQ(plugin->dispatch(vst::effGetProgramNameIndexed, i, 0, buffer.data()), 1) << i;
        EXPECT_EQ(buffer.text(), "Default") << i;
    }
}

TEST_F(PluginTest, OnlyProgramNumbersBelow128ArePassedOn)
{
    // The rows build on one another, because a refused number leaves the program chosen before:
    // 128 keeps 127, and INT_MAX keeps 64. The rows with 1 << 40 have zeros in their low 32 bits,
    // so cutting the number to an int before the range check would select program 0 instead of
    // keeping 64.
    const std::pair<std::intptr_t, std::intptr_t> changes[] = {
        {5, 5},
        {127, 127},
        {128, 127},
        {0, 0},
        {-1, 0},
        {1000, 0},
        {64, 64},
        {INT_MAX, 64},
        {INT_MIN, 64},
        {std::intptr_t(1) << 40, 64},
        {-(std::intptr_t(1) << 40), 64},
    };
    for (const auto& [program, expected] : changes)
    {
        // The answer is 0 whether or not the change was accepted, so the program number has to be
        // asked for separately.
        EXPECT_EQ(plugin->dispatch(vst::effSetProgram, 0, program), 0);
        EXPECT_EQ(plugin->dispatch(vst::effGetProgram), expected) << "after " << program;
    }
}

TEST_F(PluginTest, IndexedProgramNamesOutsideTheBankAreNotAnswered)
{
    for (const std::int32_t index : {-1, 128, 1000, INT_MIN, INT_MAX})
    {
        CanaryBuffer buffer(24);
        EXPECT_EQ(plugin->dispatch(vst::effGetProgramNameIndexed, index, 0, buffer.data()), 0);
        // Not even a terminator may be written, and the 0 returned is what tells the host that
        // there is no name.
        EXPECT_TRUE(buffer.untouched()) << index;
    }
}

// The edit is made in program 0, so program 5 must still show the default 0.5, and going back must
// bring 0.8 again.
TEST_F(PluginTest, EditsStayWithTheirProgram)
{
    plugin->setParameter(2, 0.8f);
    plugin->dispatch(vst::effSetProgram, 0, 5);
    EXPECT_EQ(plugin->getParameter(2), 0.5f);
    plugin->dispatch(vst::effSetProgram, 0, 0);
    EXPECT_EQ(plugin->getParameter(2), 0.8f);
}

TEST_F(PluginTest, RenamingNamesTheCurrentProgram)
{
    plugin->dispatch(vst::effSetProgram, 0, 3);
    // An array rather than a literal, because dispatch takes a pointer to non-const data.
    char name[] = "Big Room";
    plugin->dispatch(vst::effSetProgramName, 0, 0, name);

    EXPECT_EQ(plugin->text(vst::effGetProgramName), "Big Room");
    EXPECT_EQ(plugin->text(vst::effGetProgramNameIndexed, 3), "Big Room");
    EXPECT_EQ(plugin->text(vst::effGetProgramNameIndexed, 0), "Default");
}

// One renaming: the text passed in, the text both name queries must then return, and a label for
// failure messages.
struct NameCase
{
    const char* description;
    std::string name;
    std::string seenByHost;
};

// 24 bytes of text at most, never half a character.
TEST_F(PluginTest, ProgramNamesAreCutToTwentyFourBytesAtACharacterBoundary)
{
    // Lengths that place a multi-byte character on the limit: 22 + 2 bytes is exactly 24 and
    // stays, while 23 + 2 and 22 + 3 make 25, so the whole character goes and 23 or 22 bytes
    // remain. In the all multi-byte case, 13 characters of two bytes are 26 bytes and 12 of them
    // are kept.
    const std::string ascii22(22, 'a'), ascii23(23, 'b');
    const NameCase cases[] = {
        {"short", "Hall", "Hall"},
        {"exactly 24", std::string(24, 'c'), std::string(24, 'c')},
        {"longer ASCII", "Cathedral with long stone walls", "Cathedral with long ston"},
        {"2-byte char fits", ascii22 + "\xC3\xA9", ascii22 + "\xC3\xA9"},
        {"2-byte char split", ascii23 + "\xC3\xA9", ascii23},
        {"3-byte char split", ascii22 + "\xE2\x82\xAC", ascii22},
        {"4-byte char split", ascii22 + "\xF0\x9F\x8E\xB5", ascii22},
        {"all multi-byte",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9"},
        // Text that is not UTF-8 is taken as Latin-1.
        {"Latin-1", "Caf\xE9", "Caf\xC3\xA9"},
    };
    for (const auto& c : cases)
    {
        // A writable copy, since the case is const; data() also supplies the terminating zero.
        std::string name = c.name;
        plugin->dispatch(vst::effSetProgramName, 0, 0, name.data());
        // Program 0 is current throughout, so both opcodes ask for the same name and must cut it
        // alike.
        for (const auto opcode : {vst::effGetProgramName, vst::effGetProgramNameIndexed})
        {
            CanaryBuffer buffer(24);
            plugin->dispatch(opcode, 0, 0, buffer.data());
            EXPECT_EQ(buffer.text(), c.seenByHost) << c.description;
            EXPECT_TRUE(buffer.terminated()) << c.description;
            EXPECT_TRUE(buffer.canaryIntact()) << c.description;
        }
    }
}

TEST_F(PluginTest, NamesAreCutOnlyAtTheInterfaceNotInTheSavedState)
{
    char name[] = "A name well beyond twenty-four characters";
    plugin->dispatch(vst::effSetProgramName, 0, 0, name);
    // The name has 41 characters and none that XML would escape, so it can be searched for as it
    // stands.
    EXPECT_NE(chunkText(plugin->getChunk(true)).find(name), std::string::npos);
}

//==============================================================================
TEST_F(PluginTest, ChunkIndexZeroIsTheBankAnyOtherTheCurrentProgram)
{
    EXPECT_TRUE(startsWith(chunkText(plugin->getChunk(false)), "<OV-REVERB_VX_BANK "));
    for (const std::int32_t index : {1, 7, -1, INT_MAX})
    {
        // effGetChunk stores the address of the plug-in's own memory in data and returns the size.
        // The caller must not free it.
        void* data = nullptr;
        const auto size = plugin->dispatch(vst::effGetChunk, index, 0, &data);
        // Ten bytes are the header and closing zeros alone, so anything larger holds some text.
        ASSERT_GT(size, 10);
        ASSERT_NE(data, nullptr);
        const std::vector<char> chunk(static_cast<char*>(data), static_cast<char*>(data) + size);
        EXPECT_TRUE(startsWith(chunkText(chunk), "<OV-REVERB_VX_PRESET ")) << index;
    }
}

TEST_F(PluginTest, APresetChunkRestoresTheSoundByteForByte)
{
    const std::pair<int, float> settings[] = {{0, 0.1f}, {2, 0.83f}, {5, 0.7f}, {8, 1.0f}};
    for (const auto& [index, value] : settings)
        plugin->setParameter(index, value);
    // Ampersand, angle brackets and quotes have to be escaped in the XML and restored on loading.
    char name[] = "Plate & <Room> \"1\"";
    plugin->dispatch(vst::effSetProgramName, 0, 0, name);
    const auto preset = plugin->getChunk(true);

    auto other = newInstance();
    EXPECT_EQ(other->setChunk(preset, true), 0);
    // The fresh instance had default values, so equal bytes mean that the chunk was really taken
    // over.
    EXPECT_EQ(other->getChunk(true), preset);
    EXPECT_EQ(parametersOf(*other), parametersOf(*plugin));
    EXPECT_EQ(other->text(vst::effGetProgramName), "Plate & <Room> \"1\"");
}

TEST_F(PluginTest, ABankChunkRestoresEveryProgramByteForByte)
{
    for (const int program : {0, 4, 127})
    {
        plugin->dispatch(vst::effSetProgram, 0, program);
        // Gives 0.01, 0.05 and 1.28 for the three programs. The last lies above 1 and must survive
        // saving unchanged too.
        plugin->setParameter(1, 0.01f * static_cast<float>(program + 1));
        std::string name = "Program " + std::to_string(program);
        plugin->dispatch(vst::effSetProgramName, 0, 0, name.data());
    }
    const auto bank = plugin->getChunk(false);

    auto other = newInstance();
    EXPECT_EQ(other->setChunk(bank, false), 0);
    EXPECT_EQ(other->getChunk(false), bank);

    other->dispatch(vst::effSetProgram, 0, 4);
    // Repeats the multiplication used for program 4, so both sides round to the same float and can
    // be compared exactly.
    EXPECT_EQ(other->getParameter(1), 0.01f * 5.0f);
    EXPECT_EQ(other->text(vst::effGetProgramNameIndexed, 127), "Program 127");
}

// Hosts may pass the plug-in's own chunk memory straight back.
TEST_F(PluginTest, TheChunkMemoryHandedOutCanBeHandedBack)
{
    plugin->setParameter(3, 0.25f);
    for (const std::int32_t index : {0, 1})
    {
        void* data = nullptr;
        const auto size = plugin->dispatch(vst::effGetChunk, index, 0, &data);
        // Copied before the set call, because data points into memory that belongs to the plug-in.
        const std::vector<char> copy(static_cast<char*>(data), static_cast<char*>(data) + size);

        EXPECT_EQ(plugin->dispatch(vst::effSetChunk, index, size, data), 0);
        // Still valid after the set call: only the next get call replaces it.
        EXPECT_EQ(std::vector<char>(static_cast<char*>(data), static_cast<char*>(data) + size),
                  copy);
        // This get call replaces the memory behind data, so data must not be read after it.
        EXPECT_EQ(plugin->getChunk(index != 0), copy);
    }
    EXPECT_EQ(plugin->getParameter(3), 0.25f);
}

struct MalformedChunk
{
    const char* description;
    std::vector<char> bytes;
};

TEST_F(PluginTest, MalformedChunksChangeNothing)
{
    plugin->setParameter(2, 0.9f);
    const auto preset = plugin->getChunk(true);
    const auto bank = plugin->getChunk(false);
    const auto presetText = chunkText(preset);
    // Drops the two closing zeros, which chunkAround adds again.
    const std::string presetXml = presetText.substr(0, presetText.size() - 2);

    std::vector<char> wrongMagic = preset;
    wrongMagic[0] ^= 0x01;
    // Keeps 52 bytes of text behind the header, while the length word still gives the original
    // length.
    std::vector<char> truncated(preset.begin(), preset.begin() + 60);

    // Each case breaks one stage of reading. The length words 22, 31 and 23 match their texts
    // exactly, so those three chunks can be refused only for their content.
    const MalformedChunk cases[] = {
        {"eight bytes", std::vector<char>(preset.begin(), preset.begin() + 8)},
        {"wrong magic", wrongMagic},
        {"zero length word", chunkAround(presetXml, 0)},
        {"cut in the middle of the text", truncated},
        {"length word beyond the chunk, text cut", chunkAround(presetXml.substr(0, 50), 100000)},
        {"not XML", chunkAround("this is not xml at all", 22)},
        {"unclosed element", chunkAround("<OV-REVERB_VX_PRESET fMix=\"0.1\"", 31)},
        {"other tag", chunkAround("<SOMETHING fMix=\"0.1\"/>", 23)},
        {"random bytes", std::vector<char>(300, '\x7F')},
    };

    for (const auto& c : cases)
    {
        // Every chunk is offered both as a program and as a bank, since the two may be read along
        // different paths.
        for (const bool currentProgram : {true, false})
        {
            EXPECT_EQ(plugin->setChunk(c.bytes, currentProgram), 0) << c.description;
            EXPECT_EQ(plugin->getChunk(true), preset) << c.description;
            EXPECT_EQ(plugin->getChunk(false), bank) << c.description;
        }
    }

    // A preset chunk offered as a bank and a bank chunk as a preset.
    EXPECT_EQ(plugin->setChunk(preset, false), 0);
    EXPECT_EQ(plugin->setChunk(bank, true), 0);
    EXPECT_EQ(plugin->getChunk(true), preset);
    EXPECT_EQ(plugin->getChunk(false), bank);
}

TEST_F(PluginTest, ChunkCallsWithoutDataOrSizeAreIgnored)
{
    const auto preset = plugin->getChunk(true);
    char byte = 0;
    // The single byte makes a wrong size dangerous: a negative one taken as unsigned would read
    // far beyond it. A size of 100 without data covers the opposite case.
    const std::pair<std::intptr_t, void*> calls[] = {
        {0, &byte}, {-5, &byte}, {INT_MIN, &byte}, {100, nullptr}, {0, nullptr}};
    for (const auto& [size, data] : calls)
        for (const std::int32_t index : {0, 1})
            EXPECT_EQ(plugin->dispatch(vst::effSetChunk, index, size, data), 0);
    EXPECT_EQ(plugin->getChunk(true), preset);
}

TEST_F(PluginTest, RandomChunksNeverCrashOrChangeTheState)
{
    const auto preset = plugin->getChunk(true);
    const auto bank = plugin->getChunk(false);
    // A fixed seed gives the same chunks in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round)
    {
        std::vector<char> bytes(1 + random() % 400);
        for (auto& b : bytes)
            b = static_cast<char>(random());
        // Half of the rounds get the genuine magic number, because otherwise nearly all chunks
        // would fail at the first four bytes. The length word stays random.
        if (round % 2 == 0 && bytes.size() >= 8)
            std::copy(preset.begin(), preset.begin() + 4, bytes.begin());
        // Rounds 0 and 1 of every four go in as a program, 2 and 3 as a bank. With the magic
        // number on even rounds, all four combinations occur.
        plugin->setChunk(bytes, round % 4 < 2);
    }
    EXPECT_EQ(plugin->getChunk(true), preset);
    EXPECT_EQ(plugin->getChunk(false), bank);
}
} // namespace
