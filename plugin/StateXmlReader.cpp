/*
 * Parses one element straight out of the text. readElement skips the prolog, reads the root's
 * start tag and then walks any content only to check it. One Cursor, passed by reference, carries
 * the position through these steps, and a false or malformed result from any of them ends the read
 * with no element. The root's attributes are kept as raw views in slots numbered by
 * AttributeNames. References are checked during this pass but decoded later, when getNumber or
 * getText runs forEachCharacter over a raw view, so decoding relies on the earlier check.
 */
#include "plugin/StateXmlReader.h"

#include "plugin/StateNumbers.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace StateXml
{
namespace
{
char lowerAscii(char c) noexcept
{
    // Only A to Z change, so the result does not depend on the locale and bytes from 0x80 up pass
    // through as they are.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool isSpace(unsigned char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Name characters of XML within Latin-1.
bool isNameChar(unsigned char c) noexcept
{
    // 0xD7 and 0xF7 are the multiplication and division signs, which lie among the Latin-1
    // letters.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':' || c == 0xB7 || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

int digitValue(unsigned char c, int base) noexcept
{
    // 36 is above both bases in use, so a character that is no digit ends as -1. An "a" gives 10,
    // which base 16 takes and base 10 refuses.
    int value = 36;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

constexpr std::uint32_t highestCodePoint = 0x10FFFF;

// A cursor over the text; reading past the end gives 0, which no rule accepts.
class Cursor final
{
public:
    explicit Cursor(std::string_view textToRead) noexcept : text(textToRead) {}

    bool atEnd() const noexcept { return position >= text.size(); }

    // The cast keeps bytes from 0x80 up at 128 to 255; as a signed char they would be negative and
    // fail the range tests of isNameChar.
    unsigned char peek(std::size_t offset = 0) const noexcept
    {
        return position + offset < text.size() ? static_cast<unsigned char>(text[position + offset])
                                               : 0;
    }

    bool startsWith(std::string_view prefix) const noexcept
    {
        return text.substr(position).starts_with(prefix);
    }

    void advance(std::size_t count = 1) noexcept
    {
        // Clamped so that the position never exceeds the size: substr throws beyond it, and
        // startsWith and slice are noexcept.
        position = std::min(position + count, text.size());
    }

    std::size_t tell() const noexcept { return position; }
    std::string_view slice(std::size_t from) const noexcept
    {
        return text.substr(from, position - from);
    }

    void skipSpace() noexcept
    {
        while (!atEnd() && isSpace(peek()))
            ++position;
    }

    // Moves past the next occurrence of the terminator; false when there is none.
    bool skipPast(std::string_view terminator) noexcept
    {
        // When nothing is found the cursor stays where it was.
        const auto found = text.find(terminator, position);
        if (found == std::string_view::npos)
            return false;
        position = found + terminator.size();
        return true;
    }

    bool readName(std::string_view& name) noexcept
    {
        const auto start = position;
        while (!atEnd() && isNameChar(peek()))
            ++position;
        name = slice(start);
        return !name.empty();
    }

private:
    std::string_view text;
    std::size_t position = 0;
};

// Reads one reference, the cursor on its "&"; false when it is not one of
// the accepted forms.
bool readReference(Cursor& in, juce::juce_wchar& character) noexcept
{
    struct Named
    {
        std::string_view name;
        char character;
    };
    // Each name includes its ";", so a match also proves the reference is closed. They are in
    // lower case because only the input is folded before comparing.
    constexpr std::array<Named, 5> named{
        {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}}};

    in.advance(); // "&"

    if (in.peek() == '#')
    {
        in.advance();
        int base = 10;
        if (in.peek() == 'x' || in.peek() == 'X')
        {
            base = 16;
            in.advance();
        }

        std::uint32_t code = 0;
        std::size_t digits = 0;
        for (int d = digitValue(in.peek(), base); d >= 0; d = digitValue(in.peek(), base))
        {
            code = code * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
            // Tested after each digit, so the product cannot overflow: at most 0x10FFFF * 16 + 15
            // = 0x10FFFFF. For "&#x41;" the code goes 4, then 4 * 16 + 1 = 65, the letter A.
            if (code > highestCodePoint)
                return false;
            ++digits;
            in.advance();
        }

        // Refuses "&#;", "&#0;" and a number without its ";". A zero must not get through, as
        // getText ends its characters with one.
        if (digits == 0 || code == 0 || in.peek() != ';')
            return false;
        in.advance();
        character = static_cast<juce::juce_wchar>(code);
        return true;
    }

    for (const auto& entity : named)
    {
        bool matches = true;
        // Looks ahead without moving, so a name that fails leaves the cursor in place for the next
        // one.
        for (std::size_t i = 0; i < entity.name.size() && matches; ++i)
            matches = lowerAscii(static_cast<char>(in.peek(i))) == entity.name[i];

        if (matches)
        {
            in.advance(entity.name.size());
            character = static_cast<juce::juce_wchar>(entity.character);
            return true;
        }
    }

    return false;
}

// Reads a quoted value, the cursor on its opening quote; gives the raw text
// between the quotes.
bool readValue(Cursor& in, std::string_view& raw) noexcept
{
    const auto quote = in.peek();
    if (quote != '"' && quote != '\'')
        return false;
    in.advance();

    const auto start = in.tell();
    for (;;)
    {
        if (in.atEnd())
            return false;

        const auto c = in.peek();
        // Only the kind of quote that opened the value closes it; the other kind is an ordinary
        // character, as in "it's".
        if (c == quote)
        {
            raw = in.slice(start);
            in.advance();
            return true;
        }

        if (c == '&')
        {
            // The character is dropped, since the call only checks the form and steps over it; the
            // view handed back still holds the reference undecoded.
            juce::juce_wchar ignored = 0;
            if (!readReference(in, ignored))
                return false;
        }
        else
        {
            in.advance();
        }
    }
}

// Calls the visitor for every character of a raw value that readValue
// accepted.
template <typename Visitor>
void forEachCharacter(std::string_view raw, Visitor&& visit)
{
    Cursor in(raw);
    while (!in.atEnd())
    {
        // The result of readReference needs no test here, because readValue went over the same
        // bytes. What a reference yields is not decoded again: "&amp;lt;" gives the four
        // characters "&lt;".
        juce::juce_wchar c = in.peek();
        if (c == '&')
            readReference(in, c);
        else
            in.advance();

        if (!visit(c))
            return;
    }
}

enum class StartTag
{
    malformed,
    empty,      // ended by "/>"
    withContent // ended by ">"
};

using Values = std::vector<std::optional<std::string_view>>;

// Reads a start tag, the cursor on its "<". The root passes where its tag and
// the values asked for go; inner elements are only checked.
StartTag readStartTag(Cursor& in, const AttributeNames& names, std::string_view* tag,
                      Values* values)
{
    in.advance(); // "<"
    std::string_view name;
    if (!in.readName(name))
        return StartTag::malformed;
    if (tag != nullptr)
        *tag = name;

    for (;;)
    {
        in.skipSpace();

        if (in.startsWith("/>"))
        {
            in.advance(2);
            return StartTag::empty;
        }

        if (in.peek() == '>')
        {
            in.advance();
            return StartTag::withContent;
        }

        std::string_view attributeName;
        std::string_view raw;
        // This also ends the loop when the text runs out: peek gives 0, no name is read and the
        // tag is malformed.
        if (!in.readName(attributeName))
            return StartTag::malformed;
        in.skipSpace();
        if (in.peek() != '=')
            return StartTag::malformed;
        in.advance();
        in.skipSpace();
        if (!readValue(in, raw))
            return StartTag::malformed;

        if (values != nullptr)
            if (const auto position = names.find(attributeName); position >= 0)
            {
                auto& slot = (*values)[static_cast<std::size_t>(position)];
                // A filled slot is left alone, so x="1" X="2" keeps 1, the two names being equal
                // when case is ignored.
                if (!slot)
                    slot = raw;
            }
    }
}

// Checks the content of an element up to and including its end tag, with a
// depth count instead of recursion (so end tags are counted, not matched by
// name).
bool skipContent(Cursor& in, const AttributeNames& names)
{
    // Starts at 1 for the element whose start tag has just been read. In <a><b/><c></c></a> the
    // depth stays 1 at <b/>, is 2 after <c>, 1 after </c> and 0 after </a>.
    std::size_t depth = 1;
    while (depth > 0)
    {
        if (in.atEnd())
            return false;

        const auto c = in.peek();
        if (c == '&')
        {
            juce::juce_wchar ignored = 0;
            if (!readReference(in, ignored))
                return false;
        }
        else if (c != '<')
        {
            in.advance();
        }
        else if (in.startsWith("<!--"))
        {
            // The opening is passed first, so that the dashes of "<!-->" cannot serve as the
            // closing ones too.
            in.advance(4);
            if (!in.skipPast("-->"))
                return false;
        }
        else if (in.startsWith("<![CDATA["))
        {
            in.advance(9);
            if (!in.skipPast("]]>"))
                return false;
        }
        else if (in.startsWith("<?"))
        {
            in.advance(2);
            if (!in.skipPast("?>"))
                return false;
        }
        else if (in.startsWith("</"))
        {
            in.advance(2);
            std::string_view name;
            if (!in.readName(name))
                return false;
            in.skipSpace();
            if (in.peek() != '>')
                return false;
            in.advance();
            --depth;
        }
        else
        {
            // Any other "<!", such as a document type declaration, also lands here and is
            // malformed, as "!" is not a name character.
            switch (readStartTag(in, names, nullptr, nullptr))
            {
            case StartTag::malformed:
                return false;
            case StartTag::empty:
                break;
            case StartTag::withContent:
                ++depth;
                break;
            }
        }
    }
    return true;
}

// White space, comments and processing instructions before the element.
bool skipProlog(Cursor& in) noexcept
{
    for (;;)
    {
        in.skipSpace();
        if (in.startsWith("<!--"))
        {
            in.advance(4);
            if (!in.skipPast("-->"))
                return false;
        }
        else if (in.startsWith("<?"))
        {
            in.advance(2);
            if (!in.skipPast("?>"))
                return false;
        }
        else
        {
            // True means only that the prolog is over. The cursor may be at the end of the text or
            // on anything else, which readElement tests next.
            return true;
        }
    }
}
} // namespace

// The count is that of the list, not of the map, so every position has a slot even when two names
// differ only in case.
AttributeNames::AttributeNames(const std::vector<std::string>& names)
    : count(static_cast<int>(names.size()))
{
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        std::string key = names[i];
        for (auto& c : key)
            c = lowerAscii(c);
        // emplace does not replace an existing key, so of two equal names the first position is
        // the one found.
        positions.emplace(std::move(key), static_cast<int>(i));
        longestName = std::max(longestName, names[i].size());
    }
}

int AttributeNames::find(std::string_view name) const
{
    // No longer name can match, and leaving here bounds the key copied below by the names asked
    // for, however long the attribute's name is.
    if (name.size() > longestName)
        return -1;

    std::string key;
    key.reserve(name.size());
    for (const char c : name)
        key += lowerAscii(c);

    const auto found = positions.find(key);
    return found == positions.end() ? -1 : found->second;
}

bool ParsedElement::hasTagName(std::string_view name) const noexcept
{
    return equalsIgnoringAsciiCase(tag, name);
}

// The position must be one within the list of names the element was read with. References are
// resolved before the number is read, so "0&#46;5" gives 0.5.
double ParsedElement::getNumber(int position, double fallback) const
{
    const auto& raw = values[static_cast<std::size_t>(position)];
    if (!raw)
        return fallback;

    // A number is ASCII; the first other character ends it.
    std::string ascii;
    forEachCharacter(*raw,
                     [&ascii](juce::juce_wchar c)
                     {
                         if (c >= 128)
                             return false;
                         ascii += static_cast<char>(c);
                         return true;
                     });
    return readStateNumber(ascii);
}

juce::String ParsedElement::getText(int position, const juce::String& fallback) const
{
    const auto& raw = values[static_cast<std::size_t>(position)];
    if (!raw)
        return fallback;

    std::vector<juce::juce_wchar> characters;
    // A reference is longer than the one character it yields, so the raw size plus the closing
    // zero is always enough.
    characters.reserve(raw->size() + 1);
    forEachCharacter(*raw,
                     [&characters](juce::juce_wchar c)
                     {
                         characters.push_back(c);
                         return true;
                     });
    // CharPointer_UTF32 carries no length; the String reads up to this zero.
    characters.push_back(0);
    return juce::String(juce::CharPointer_UTF32(characters.data()));
}

std::optional<ParsedElement> readElement(std::string_view text, const AttributeNames& names)
{
    Cursor in(text);
    // The "<" must be tested here, because readStartTag steps over its first character without
    // looking at it.
    if (!skipProlog(in) || in.peek() != '<')
        return std::nullopt;

    ParsedElement element;
    // Sized before reading, as readStartTag writes to slots by position and never grows the list.
    element.values.resize(static_cast<std::size_t>(names.size()));

    switch (readStartTag(in, names, &element.tag, &element.values))
    {
    case StartTag::malformed:
        return std::nullopt;
    case StartTag::empty:
        return element;
    case StartTag::withContent:
        if (!skipContent(in, names))
            return std::nullopt;
        return element;
    }
    return std::nullopt;
}
} // namespace StateXml
