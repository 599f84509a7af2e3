// Typing into the panel's bars as hosts deliver it: the panel in a window
// whose keyboard focus comes and goes (the window manager and the host take
// it around clicks), and host changes arriving while a text field is open.
#include "editor/DemoEditorComponent.h"
#include "editor/ValueBar.h"

#include "EditorTestSupport.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using paneltest::Child;
using paneltest::deliverPendingMessages;
using paneltest::Panel;
using paneltest::Sent;
using paneltest::valueLabelOf;

namespace
{
juce::Point<float> middleOf(Child child)
{
    const auto& bounds = EditorLayout::placeOf(child).bounds;
    return {static_cast<float>(bounds.x + bounds.width / 2),
            static_cast<float>(bounds.y + bounds.height / 2)};
}

// At x in the bar, in its middle row.
juce::Point<float> onBar(Child bar, int x)
{
    const auto& bounds = EditorLayout::placeOf(bar).bounds;
    return {static_cast<float>(bounds.x + x), static_cast<float>(bounds.y + bounds.height / 2)};
}

struct PanelWindow
{
    Panel panel;
    editortest::HeadlessWindow window{*panel.editor, EditorLayout::panelWidth,
                                      EditorLayout::panelHeight};

    juce::Label& label(Child bar) { return *valueLabelOf(panel.bar(bar)); }
};
} // namespace

TEST(PanelTyping, APressOnAnyChildLeavesTheKeyboardFocusAlone)
{
    PanelWindow w;
    ASSERT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr);
    // In z order; the info button shows the overlay and the version label,
    // which the last presses then land on.
    for (int i = 0; i < EditorLayout::numChildren; ++i)
    {
        const auto which = static_cast<Child>(i);
        if (!w.panel.childAt(which).isShowing())
            continue;
        SCOPED_TRACE(i);
        w.window.click(middleOf(which));
        deliverPendingMessages();
        EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr);
    }
}

TEST(PanelTyping, TheOpenFieldKeepsTheKeysWhenTheWindowLosesAndRegainsTheFocus)
{
    struct Case
    {
        const char* name;
        juce::Point<float> firstClick;
    };
    const Case cases[] = {
        {"after a click on a switch", middleOf(Child::powerSwitch)},
        {"after a click on the bar", onBar(Child::decayBar, 30)},
        {"after a click on another bar", onBar(Child::volumeBar, 30)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PanelWindow w;
        w.window.click(c.firstClick);
        deliverPendingMessages();

        // The window manager focuses the host's window on a press, and JUCE's
        // window takes the focus back.
        w.window.loseFocus();
        w.window.doubleClick(onBar(Child::decayBar, 60));
        w.window.regainFocus();
        deliverPendingMessages();
        ASSERT_TRUE(w.label(Child::decayBar).isBeingEdited());

        w.window.type("75");
        w.window.key(juce::KeyPress(juce::KeyPress::returnKey));
        deliverPendingMessages();
        EXPECT_FALSE(w.label(Child::decayBar).isBeingEdited());
        EXPECT_EQ(w.panel.filter->getParameter(decayParam), 0.75f);
        ASSERT_FALSE(w.panel.host.sent.empty());
        EXPECT_EQ(w.panel.host.sent.back(), (Sent{decayParam, 0.75f}));
    }
}

TEST(PanelTyping, AHostChangeClosesTheOpenFieldOnlyForItsOwnParameter)
{
    struct Case
    {
        const char* name;
        int changed;
        bool staysOpen;
        float decay;
        const char* text;
    };
    const Case cases[] = {
        {"automation of Dry-Wet", dryWetParam, true, 0.75f, "75.0%"},
        {"automation of Decay", decayParam, false, 0.2f, "20.0%"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PanelWindow w;
        w.window.doubleClick(onBar(Child::decayBar, 60));
        // The double-click's own change messages arrive after the field
        // opened.
        deliverPendingMessages();
        auto& label = w.label(Child::decayBar);
        ASSERT_TRUE(label.isBeingEdited());
        w.window.type("7");

        w.panel.filter->setParameter(c.changed, 0.2f);
        deliverPendingMessages();
        EXPECT_EQ(label.isBeingEdited(), c.staysOpen);
        EXPECT_EQ(w.panel.bar(Child::decayBar).getLabelText(true), c.staysOpen ? "7" : c.text);

        w.panel.host.sent.clear();
        w.window.type("5");
        w.window.key(juce::KeyPress(juce::KeyPress::returnKey));
        deliverPendingMessages();
        EXPECT_EQ(w.panel.filter->getParameter(decayParam), c.decay);
        EXPECT_EQ(w.panel.labelText(Child::decayBar), c.text);
        const auto sentOnReturn =
            c.staysOpen ? std::vector<Sent>{{decayParam, 0.75f}} : std::vector<Sent>{};
        EXPECT_EQ(w.panel.host.sent, sentOnReturn);
    }
}
