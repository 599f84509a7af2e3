#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace StateXml
{
// The attribute names a reader asks for, compared without regard to ASCII
// letter case (the names asked for are ASCII, so no other character could
// match one of their letters in any case).
class AttributeNames final
{
public:
    explicit AttributeNames(const std::vector<std::string>& names);

    int size() const noexcept { return count; }

    // The position of the name in the list given, or -1.
    int find(std::string_view name) const;

private:
    std::unordered_map<std::string, int> positions; // keyed by the lower-case name
    std::size_t longestName = 0;
    int count = 0;
};

// What a reader takes from a state element: its tag and, for each name asked
// for, the first attribute of that name. The values are views into the text
// that was read, so an element must not outlive that text.
class ParsedElement final
{
public:
    // Compares without regard to ASCII letter case.
    bool hasTagName(std::string_view name) const noexcept;

    // The attribute's value read as a number (the longest numeric prefix, 0
    // when there is none), or the fallback when the element has no such
    // attribute.
    double getNumber(int position, double fallback) const;

    // The attribute's text with its character references resolved, or the
    // fallback when the element has no such attribute.
    juce::String getText(int position, const juce::String& fallback) const;

private:
    friend std::optional<ParsedElement> readElement(std::string_view, const AttributeNames&);

    std::string_view tag;
    std::vector<std::optional<std::string_view>> values; // raw, between the quotes
};

// Reads the one element of a state text, each byte one character (Latin-1).
// No element comes back unless the text keeps these rules, which are as lax
// as JUCE's own reader in two places: a raw "<" in a value is taken as it is,
// and end tags close elements by count, without their names being compared.
// - before the element only white space, comments and processing
//   instructions (an XML declaration among them); no document type
//   declaration, whose entity definitions are not needed and could expand
//   without bound;
// - attribute values quoted with " or ', references only &amp; &lt; &gt;
//   &quot; &apos; (in any letter case) and &#decimal; / &#xhex; for code
//   points 1 to 0x10FFFF;
// - content, if any, made of the same and closed by an end tag; it is
//   checked but not kept.
// Whatever follows the element is ignored. Time is linear in the text's
// length and memory is bounded by the names asked for: nothing recurses, and
// only the first attribute of each name asked for is kept.
std::optional<ParsedElement> readElement(std::string_view text, const AttributeNames& names);
} // namespace StateXml
