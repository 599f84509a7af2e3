/*
 * Builds an element in one growing string: the constructor opens the tag, each setAttribute
 * appends a complete quoted attribute, and toText adds the ending. Attributes already written are
 * not looked at, so a name set twice appears twice.
 */
#include "plugin/StateXmlWriter.h"

#include "plugin/StateNumbers.h"

namespace StateXml
{
namespace
{
bool standsAsItIs(juce::juce_wchar c) noexcept
{
    constexpr std::string_view punctuation = " .,;:-()_+=?!'#@[]/\\*%~{}";
    // The test against 128 must come before the cast, which could cut a larger code to an ASCII
    // one: 0x12C would become 0x2C, a comma.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c < 128 && punctuation.find(static_cast<char>(c)) != std::string_view::npos);
}

void appendEscaped(std::string& out, juce::juce_wchar c)
{
    if (standsAsItIs(c))
    {
        out += static_cast<char>(c);
        return;
    }

    switch (c)
    {
    case '&':
        out += "&amp;";
        return;
    case '"':
        out += "&quot;";
        return;
    case '<':
        out += "&lt;";
        return;
    case '>':
        out += "&gt;";
        return;
    default:
        // The code is decimal: a tab becomes "&#9;".
        out += "&#";
        out += std::to_string(static_cast<std::uint32_t>(c));
        out += ';';
        return;
    }
}

void appendAttribute(std::string& text, std::string_view name)
{
    text += ' ';
    text += name;
    text += "=\"";
}
} // namespace

Element::Element(std::string_view tagName) : text("<")
{
    text += tagName;
}

void Element::setAttribute(std::string_view name, const juce::String& value)
{
    appendAttribute(text, name);
    for (auto p = value.getCharPointer(); !p.isEmpty();)
        appendEscaped(text, p.getAndAdvance());
    text += '"';
}

void Element::setAttribute(std::string_view name, double value)
{
    appendAttribute(text, name);
    text +=
        formatStateNumber(value); // digits, ".", "-", "+", "e", "inf", "nan": all stand as they are
    text += '"';
}

std::string Element::toText() const
{
    // The ending goes on a copy, so attributes can still be added afterwards.
    return text + "/>";
}
} // namespace StateXml
