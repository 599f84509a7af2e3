// What the state text reader accepts as well formed, and how it resolves
// character references, independently of the processor.
#include "plugin/StateXmlReader.h"
#include "plugin/StateXmlWriter.h"

#include <gtest/gtest.h>

using StateXml::AttributeNames;
using StateXml::readElement;

namespace
{
// The order fixes the indices the tests pass to getText and getNumber: "a" is 0 and "b" is 1.
const AttributeNames names({"a", "b"});
}

TEST(StateXmlReader, AcceptsWellFormedElementsAndRejectsTheRest)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // Reading stops once the root closes, so what follows it is not checked. In <T><u></T> the one
    // end tag closes u and leaves T open, hence the rejection. Of the character references, 0
    // fails, 0x110000 fails as one past the last Unicode code point, and the twenty-digit number,
    // too large for 64 bits, must not wrap round to an accepted value. A DOCTYPE fails even when
    // it defines the entity the value uses.
    const Case cases[] = {
        {"<T/>", true},
        {"<T a=\"1\"/>", true},
        {"<T a='1' b=\"2\"/>", true},
        {"  \r\n\t<T a = \"1\" />", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><T/>", true},
        {"<!-- c --><?pi x?><T/>", true},
        {"<T a=\"1\"></T>", true},
        {"<T>text &amp; <![CDATA[<raw>]]> <!-- c --> <?p?> <u x='1'/> <v></v></T>", true},
        {"<T a=\"x<y\"/>", true}, // a raw "<" in a value is taken as it is
        {"<T><u></v></T>", true}, // end tags are counted, their names not compared
        {"<T a=\"1\"b=\"2\"/>", true},
        {"<T/> trailing <junk", true},
        {"", false},
        {"   ", false},
        {"T a=\"1\"/>", false},
        {"text<T/>", false},
        {"< T/>", false},
        {"<T", false},
        {"<T a=\"1\"", false},
        {"<T a=\"1/>", false},
        {"<T a=1/>", false},
        {"<T a/>", false},
        {"<T =\"1\"/>", false},
        {"<T a=\"&unknown;\"/>", false},
        {"<T a=\"&amp\"/>", false},
        {"<T a=\"&#;\"/>", false},
        {"<T a=\"&#0;\"/>", false},
        {"<T a=\"&#x110000;\"/>", false},
        {"<T a=\"&#99999999999999999999;\"/>", false},
        {"<T>", false},
        {"<T><u></T>", false},
        {"<T>&bad;</T>", false},
        {"<T><!-- open</T>", false},
        {"<T><![CDATA[open</T>", false},
        {"<!-- open <T/>", false},
        {"<?pi <T/>", false},
        {"<!DOCTYPE T><T/>", false},
        {"<!DOCTYPE T [<!ENTITY e \"&e;&e;\">]><T a=\"&e;\"/>", false},
        {"<T></>", false},
    };

    for (const auto& c : cases)
        EXPECT_EQ(readElement(c.text, names).has_value(), c.accepted) << c.text;
}

TEST(StateXmlReader, ResolvesReferencesInValues)
{
    struct Case
    {
        const char* text;
        juce::String value;
    };
    // Entity names match in any case, and leading zeros leave a number decimal: &#0068; is 68,
    // "D". The bytes e9 and ff are not valid UTF-8, so each is taken as the character of that
    // number, U+00E9 and U+00FF.
    const Case cases[] = {
        {"<T a=\"&amp;&lt;&gt;&quot;&apos;\"/>", "&<>\"'"},
        {"<T a=\"&AMP;&Lt;\"/>", "&<"},
        {"<T a=\"&#65;&#x42;&#X43;&#0068;\"/>", "ABCD"},
        {"<T a=\"&#233;&#x20AC;&#128512;\"/>",
         juce::String(juce::CharPointer_UTF8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"))},
        {"<T a='say \"hi\"'/>", "say \"hi\""},
        {"<T a=\"\xe9\xff\"/>", juce::String(juce::CharPointer_UTF8("\xc3\xa9\xc3\xbf"))},
        {"<T a=\"\"/>", ""},
    };

    for (const auto& c : cases)
    {
        const auto element = readElement(c.text, names);
        // Ends the test on failure, because the lines below dereference the optional.
        ASSERT_TRUE(element.has_value()) << c.text;
        EXPECT_EQ(element->getText(0, "missing"), c.value) << c.text;
    }
}

TEST(StateXmlReader, KeepsOnlyTheRootsAttributesAndMatchesTagsInAnyCase)
{
    // The inner element carries an "a", so index 0 of the root must still give the fallback.
    const auto element = readElement("<Tag b=\"2\"><inner a=\"9\"/></Tag>", names);
    ASSERT_TRUE(element.has_value());
    EXPECT_TRUE(element->hasTagName("tag"));
    EXPECT_TRUE(element->hasTagName("TAG"));
    EXPECT_FALSE(element->hasTagName("Ta"));
    EXPECT_EQ(element->getText(0, "missing"), juce::String("missing"));
    EXPECT_EQ(element->getNumber(0, -1.0), -1.0);
    EXPECT_EQ(element->getNumber(1, -1.0), 2.0);
}

TEST(StateXmlReader, ReadsWhatTheWriterWrites)
{
    const juce::String awkward(
        juce::CharPointer_UTF8("&<>\"' \t\r\n .,;:-()_+=?!#@[]/\\*%~{}$^`|\x7f\xc2\x80\xc3\xbf"));
    StateXml::Element element("Tag");
    element.setAttribute("a", awkward);
    element.setAttribute("b", 0.1f);

    const auto text = element.toText();
    // A byte above 0x7f fails the first comparison where char is signed and the second where it is
    // not. Tab, line breaks and DEL fail as well, so the writer has to escape them.
    for (const char c : text)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "not printable ASCII: " << int(c);

    const auto read = readElement(text, names);
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(read->getText(0, {}), awkward);
    // The text must carry enough digits for the double to narrow back to the very same float.
    EXPECT_EQ(static_cast<float>(read->getNumber(1, 0.0)), 0.1f);
}
