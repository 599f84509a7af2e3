#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

namespace StateXml
{
// One element with attributes only, built in the order the attributes are
// set and written as one line of ASCII text:
//   <Tag Name="value" Name="value"/>
// Tag and attribute names are written as they are (the plug-in's own names
// are ASCII). In values, ASCII letters, digits and  .,;:-()_+=?!'#@[]/\*%~{}
// and space stand as they are; & " < > line feed and carriage return become
// &amp; &quot; &lt; &gt; &#10; &#13;, and every other character &#code;.
class Element final
{
public:
    explicit Element(std::string_view tagName);

    // Appends an attribute at the end.
    void setAttribute(std::string_view name, const juce::String& value);
    // Appends an attribute whose value is the number as "%.9g" writes it.
    void setAttribute(std::string_view name, double value);

    // The element's one-line text.
    std::string toText() const;

private:
    std::string text; // everything up to the closing "/>"
};
} // namespace StateXml
