// Cutting UTF-8 text to the byte limits of a host's buffer.

#include "plugin/vst/HostText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One row of the table: expected counts bytes, not characters, and is the longest prefix within
// maxBytes that splits no character.
struct PrefixCase
{
    const char* description;
    std::string text;
    std::size_t maxBytes;
    std::size_t expected;
};

TEST(HostText, PrefixesEndOnACharacterBoundary)
{
    const std::string e = "\xC3\xA9";            // 2 bytes
    const std::string euro = "\xE2\x82\xAC";     // 3 bytes
    const std::string note = "\xF0\x9F\x8E\xB5"; // 4 bytes
    // With the limit at 8, "abcdef" + euro has 9 bytes and the cut would fall after two of the
    // euro's three, so the prefix drops back to 6.
    const PrefixCase cases[] = {
        {"fits", "abc", 8, 3},
        {"exactly", "abcdefgh", 8, 8},
        {"ASCII cut", "abcdefghij", 8, 8},
        {"empty", "", 8, 0},
        {"no room", "abc", 0, 0},
        {"2-byte ends at the limit", "abcdef" + e, 8, 8},
        {"2-byte across the limit", "abcdefg" + e, 8, 7},
        {"3-byte across the limit, 1 in", "abcdefg" + euro, 8, 7},
        {"3-byte across the limit, 2 in", "abcdef" + euro, 8, 6},
        {"4-byte across the limit", "abcde" + note, 8, 5},
        {"4-byte ends at the limit", "abcd" + note + "x", 8, 8},
        {"only multi-byte", euro + euro + euro, 8, 6},
        {"limit inside the first character", note, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8PrefixLength(c.text, c.maxBytes), c.expected) << c.description;
}

TEST(HostText, CopiesTerminateAndStayWithinTheLimit)
{
    // Eight text bytes, the terminator at index 8, then four guard bytes that must stay 'Q'.
    std::vector<char> buffer(8 + 1 + 4, 'Q');
    copyTextToHost("Stereo On-Off", buffer.data(), 8);
    EXPECT_EQ(std::string(buffer.data()), "Stereo O");
    EXPECT_EQ(std::string(buffer.begin() + 9, buffer.end()), "QQQQ");

    // Only the terminator is written for empty text: the 't' left from "Stereo O" shows the rest
    // is not cleared.
    copyTextToHost("", buffer.data(), 8);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 't');

    // A null destination has to be tolerated; returning without a crash is the whole check.
    copyTextToHost("ignored", nullptr, 8);
}
} // namespace
