// The panel as built: its twenty children, the bars' configuration and
// texts, the initial values, the shared look-and-feel and the saved size.
#include "editor/DemoEditorComponent.h"
#include "editor/EditorLookAndFeel.h"
#include "editor/ImageSwitches.h"
#include "editor/InfoOverlay.h"
#include "editor/ListenerMarker.h"
#include "editor/PanelBackground.h"
#include "editor/ParameterPictures.h"
#include "editor/ValueBar.h"

#include "EditorTestSupport.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

using paneltest::Child;
using paneltest::Panel;
using paneltest::valueLabelOf;
using paneltest::withParameter;

namespace
{
// Each instantiation is a plain function of the same type, which lets the table below keep a class
// check per child as a function pointer. A null component gives false, since dynamic_cast of null
// is null.
template <typename ChildClass>
bool isA(juce::Component* component)
{
    return dynamic_cast<ChildClass*>(component) != nullptr;
}

// What one child must be, where it must lie and whether it starts visible. The position in the
// table is the child index, so moving a row means expecting a different z order.
struct ExpectedChild
{
    const char* name;
    bool (*hasClass)(juce::Component*);
    juce::Rectangle<int> bounds;
    bool visible;
};

// In z order: child index 0 is the bottom one.
const std::array<ExpectedChild, 20> expectedChildren{{
    {"backgroundPicture", isA<kGUIDuskfieldBg>, {0, 0, 450, 223}, true},
    {"powerSwitch", isA<kGUIReverbPower>, {30, 17, 44, 19}, true},
    {"leftInputSwitch", isA<kGUIReverbInputSelect>, {92, 17, 22, 19}, true},
    {"rightInputSwitch", isA<kGUIReverbInputSelect>, {128, 17, 22, 19}, true},
    {"stereoInputSwitch", isA<kGUIReverbInputStereoSelect>, {116, 22, 10, 10}, true},
    {"earlySizeBar", isA<kGUISliderText>, {32, 113, 121, 12}, true},
    {"lateSizeBar", isA<kGUISliderText>, {164, 113, 121, 12}, true},
    {"diffusionBar", isA<kGUISliderText>, {32, 143, 121, 12}, true},
    {"decayBar", isA<kGUISliderText>, {164, 143, 121, 12}, true},
    {"listenerBar", isA<kGUISliderText>, {296, 113, 121, 12}, true},
    {"dryWetBar", isA<kGUISliderText>, {296, 143, 121, 12}, true},
    {"volumeBar", isA<kGUISliderText>, {296, 21, 121, 12}, true},
    {"earlyPicture", isA<kGUIEarlyDiffusions>, {38, 41, 110, 55}, true},
    {"latePicture", isA<kGUIEarlyDiffusions>, {170, 41, 110, 55}, true},
    {"decayPicture", isA<kGUILateDecay>, {170, 41, 110, 55}, true},
    {"listenerMarker", isA<kGUIListenerVX>, {296, 37, 121, 61}, true},
    {"dryWetPicture", isA<kGUILimiterLPF>, {318, 41, 78, 55}, true},
    {"infoOverlay", isA<kGUIReverbVXInfo>, {0, 0, 450, 223}, false},
    {"infoButton", isA<kGUIInfoButton>, {45, 166, 130, 55}, true},
    {"versionLabel", isA<kGUIPluginVersion>, {237, 115, 70, 20}, false},
}};

// One bar with its parameter, its step and the text it shows at the default of 0.5.
struct BarCase
{
    Child bar;
    int parameter;
    // The step on the bar's 0 to 1 range: 0.0005 is 0.05 percent of the shown value, while the
    // volume's 0.005 is 0.12 dB of its 24 dB range.
    double interval;
    const char* textAtHalf;
};

// The volume is the odd one out, with a coarser step and a text in decibels: -12 + 0.5 * 24 = 0.
const std::array<BarCase, 7> barCases{{
    {Child::earlySizeBar, earlySizeParam, 0.0005, "50.0%"},
    {Child::lateSizeBar, lateSizeParam, 0.0005, "50.0%"},
    {Child::diffusionBar, diffusionParam, 0.0005, "50.0%"},
    {Child::decayBar, decayParam, 0.0005, "50.0%"},
    {Child::listenerBar, listenerParam, 0.0005, "50.0%"},
    {Child::dryWetBar, dryWetParam, 0.0005, "50.0%"},
    {Child::volumeBar, volumeParam, 0.005, "0.0db"},
}};

// Restores the editors' look-and-feel as the default when a test that
// installed another one ends, before that one goes.
struct DefaultLookAndFeelRestorer
{
    // Runs when the test's scope ends, also when a failed assertion returns early, so later tests
    // do not find the default pointing at a destroyed object.
    ~DefaultLookAndFeelRestorer()
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&EditorLookAndFeel::getShared());
    }
};
} // namespace

TEST(EditorPanel, TwentyChildrenInZOrderWithTheirClassesPlacesAndVisibility)
{
    Panel panel;
    // The count is asserted first, since the loop dereferences the child at each index and a
    // missing one would be null.
    ASSERT_EQ(panel.editor->getNumChildComponents(), 20);
    for (int i = 0; i < 20; ++i)
    {
        const auto& expected = expectedChildren[static_cast<std::size_t>(i)];
        SCOPED_TRACE(expected.name);
        auto* child = panel.editor->getChildComponent(i);
        EXPECT_TRUE(expected.hasClass(child));
        EXPECT_EQ(child->getBounds(), expected.bounds);
        // Only the overlay and the version label start hidden. A class check alone would not tell
        // the two input switches or the seven bars apart; the bounds do that.
        EXPECT_EQ(child->isVisible(), expected.visible);
    }
}

TEST(EditorPanel, IsTheDefaultSizeAndPaintsGreyUnderItsChildren)
{
    Panel panel;
    EXPECT_EQ(panel.editor->getWidth(), 450);
    EXPECT_EQ(panel.editor->getHeight(), 223);

    // The panel's own paint, without the children that cover it.
    juce::Image image(juce::Image::ARGB, 450, 223, true);
    // Calling paint directly draws the editor without its children. The image starts out
    // transparent, so grey at a point means that this paint really covered it.
    juce::Graphics g(image);
    panel.editor->paint(g);
    // The first pixel, the last one at 449, 222 and the middle, so a fill that is one pixel short
    // at the right or bottom edge is found.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{449, 222}, std::pair{225, 111}})
        EXPECT_EQ(editortest::argbAt(image, x, y), 0xffe6e6e6u) << x << ", " << y;
}

// Checks the numbers as well as the look of the text, because the bar takes its range, step and
// label style from its setup and not from the parameter.
TEST(EditorPanel, BarsAreConfiguredAndShowTheDefaultValues)
{
    Panel panel;
    for (const auto& c : barCases)
    {
        SCOPED_TRACE(parameterTable[static_cast<std::size_t>(c.parameter)].name.data());
        auto& bar = panel.bar(c.bar);
        EXPECT_EQ(bar.getMinimum(), 0.0);
        EXPECT_EQ(bar.getMaximum(), 1.0);
        EXPECT_EQ(bar.getInterval(), c.interval);
        EXPECT_EQ(bar.getBarValue(), 0.5);
        EXPECT_EQ(panel.labelText(c.bar), c.textAtHalf);

        auto* label = valueLabelOf(bar);
        ASSERT_NE(label, nullptr);
        // Two pixels taller than the bar, which is 12 high, so the label reaches past the bar's
        // lower edge.
        EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(0, 0, 121, 14));
        const auto font = label->getFont();
        EXPECT_EQ(font.getTypefaceName(), "Arial");
        EXPECT_EQ(font.getHeight(), 12.0f);
        EXPECT_TRUE(font.isBold());
        EXPECT_FALSE(font.isItalic());

        // The last three belong to the text editor that opens inside the label. They are looked up
        // on the label, where that editor takes its colours from.
        const std::array<std::pair<int, juce::uint32>, 6> colours{{
            {juce::Label::backgroundColourId, 0x33bcbec1},
            {juce::Label::textColourId, 0x66000000},
            {juce::Label::outlineColourId, 0x00000000},
            {juce::TextEditor::highlightedTextColourId, 0xffffffff},
            {juce::TextEditor::textColourId, 0xffff0000},
            {juce::CaretComponent::caretColourId, 0xffff0000},
        }};
        // On failure the id is printed in hexadecimal, the form in which JUCE writes its colour
        // ids.
        for (const auto& [id, argb] : colours)
            EXPECT_EQ(label->findColour(id).getARGB(), argb) << std::hex << id;
    }
}

TEST(EditorPanel, BarShowsOnlyItsValueOutlineUnderItsLabel)
{
    Panel panel;
    auto& bar = panel.bar(Child::earlySizeBar);
    // A quarter of the 121-pixel bar: the value outline spans x 0..29, the
    // whole bar height, left of the label's text.
    bar.setBarValue(0.25, false);
    // Painted over white, so the translucent colours have a known base and the expected pixels can
    // be worked out below.
    const auto image = editortest::paintToImage(bar, juce::Colours::white);

    // The label's translucent background over white; the bar's own
    // background and fill are transparent. One step of rounding per blend.
    const auto labelOnly = juce::Colours::white.overlaidWith(juce::Colour(0x33bcbec1u));
    // The order matters: the outline is blended first and the label's background over it, as the
    // label lies on top. Red comes to about 242 for the label alone and about 178 with the outline
    // below, so the tolerance of 1 cannot confuse the two.
    const auto outlineUnderLabel = juce::Colours::white.overlaidWith(juce::Colour(0x50000000u))
                                       .overlaidWith(juce::Colour(0x33bcbec1u));
    // The channels are unsigned bytes, but the subtraction is done in int, so a negative
    // difference is possible and abs is needed.
    auto near = [](juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) <= 1 &&
               std::abs(a.getGreen() - b.getGreen()) <= 1 &&
               std::abs(a.getBlue() - b.getBlue()) <= 1;
    };
    // A point in the bar and which of the two expected colours it must have.
    struct Pixel
    {
        int x, y;
        bool outline;
    };
    // The points keep clear of the label's text, whose pixels would match neither colour. The pair
    // at x 29 and 30 pins the right end of the value: 0.25 * 121 is 30.25, so 30 columns are
    // covered.
    const std::array<Pixel, 8> pixels{{
        {0, 6, true},    // left band
        {29, 6, true},   // right band
        {15, 0, true},   // top band
        {15, 11, true},  // bottom band
        {15, 6, false},  // inside the value rectangle: transparent fill
        {30, 6, false},  // right of the value
        {115, 6, false}, // right of the text
        {120, 0, false},
    }};
    for (const auto& p : pixels)
        EXPECT_TRUE(near(image.getPixelAt(p.x, p.y), p.outline ? outlineUnderLabel : labelOnly))
            << p.x << ", " << p.y << ": " << image.getPixelAt(p.x, p.y).toDisplayString(true);
}

// Of the three input switches exactly one is on at the start, which is the state the radio group's
// clicks begin from.
TEST(EditorPanel, DefaultSwitchesShowPowerAndStereoOn)
{
    Panel panel;
    const std::array<std::pair<Child, bool>, 4> cases{{
        {Child::powerSwitch, true},
        {Child::leftInputSwitch, false},
        {Child::rightInputSwitch, false},
        {Child::stereoInputSwitch, true},
    }};
    for (const auto& [which, on] : cases)
    {
        SCOPED_TRACE(EditorLayout::indexOf(which));
        EXPECT_EQ(panel.child<juce::Button>(which).getToggleState(), on);
    }
}

// The two kinds of text at their limits: the volume maps 0 to 1 onto -12 to 12 dB, the other bars
// onto 0 to 100 percent. Each case builds its panel with the value already set, so the text comes
// from the first fill of the controls.
TEST(EditorPanel, BarTextsAtTheEndsOfTheirRanges)
{
    struct Case
    {
        Child bar;
        int parameter;
        float value;
        const char* text;
    };
    const std::array<Case, 4> cases{{
        {Child::volumeBar, volumeParam, 0.0f, "-12.0db"},
        {Child::volumeBar, volumeParam, 1.0f, "12.0db"},
        {Child::earlySizeBar, earlySizeParam, 0.0f, "0.0%"},
        {Child::dryWetBar, dryWetParam, 1.0f, "100.0%"},
    }};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        Panel panel(withParameter(c.parameter, c.value));
        EXPECT_EQ(panel.labelText(c.bar), c.text);
    }
}

// Gives a parameter 1.7 and expects the panel to look as it does at 1. The bar and the pictures
// are checked separately, since a limit in the bar alone would not show that a picture keeps to
// it.
TEST(EditorPanel, ContinuousParameterAboveOneIsLimitedByItsBarAndItsPictures)
{
    // The pictures listed are the ones that follow the parameter. The volume has none, so for it
    // only the bar's value and text are checked.
    struct Case
    {
        int parameter;
        Child bar;
        std::vector<Child> pictures;
        const char* text;
    };
    const std::array<Case, 7> cases{{
        {earlySizeParam, Child::earlySizeBar, {Child::earlyPicture}, "100.0%"},
        {lateSizeParam, Child::lateSizeBar, {Child::latePicture}, "100.0%"},
        {decayParam, Child::decayBar, {Child::decayPicture}, "100.0%"},
        {diffusionParam, Child::diffusionBar, {Child::earlyPicture, Child::latePicture}, "100.0%"},
        {listenerParam, Child::listenerBar, {Child::listenerMarker}, "100.0%"},
        {dryWetParam, Child::dryWetBar, {Child::dryWetPicture}, "100.0%"},
        {volumeParam, Child::volumeBar, {}, "12.0db"},
    }};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(parameterTable[static_cast<std::size_t>(c.parameter)].name.data());
        Panel above(withParameter(c.parameter, 1.7f));
        Panel atOne(withParameter(c.parameter, 1.0f));
        // Stays at the default of 0.5. A picture that ignored its parameter would look the same in
        // all three panels, and the comparison with this one is what exposes it.
        Panel atHalf;

        EXPECT_EQ(above.bar(c.bar).getBarValue(), 1.0);
        EXPECT_EQ(above.labelText(c.bar), c.text);
        for (const auto picture : c.pictures)
        {
            SCOPED_TRACE(EditorLayout::indexOf(picture));
            // Painted once and used for both comparisons below, against the panel at 1 and the one
            // at 0.5.
            const auto shown = editortest::paintToImage(above.childAt(picture));
            EXPECT_TRUE(
                editortest::samePixels(shown, editortest::paintToImage(atOne.childAt(picture))));
            // The picture does follow the value.
            EXPECT_FALSE(
                editortest::samePixels(shown, editortest::paintToImage(atHalf.childAt(picture))));
        }
    }
}

// The switch compares with exactly 1 and does not round or use a threshold: 0.999 shows off, and
// so does 2.
TEST(EditorPanel, SwitchIsOnlyOnForExactlyOne)
{
    struct Case
    {
        float value;
        bool on;
    };
    // Just below 1, halfway, above 1 and zero, next to the single value that turns a switch on.
    const std::array<Case, 5> values{
        {{1.0f, true}, {0.999f, false}, {0.5f, false}, {2.0f, false}, {0.0f, false}}};
    const std::array<std::pair<Child, int>, 4> switches{{
        {Child::powerSwitch, onOffParam},
        {Child::leftInputSwitch, leftOnOffParam},
        {Child::rightInputSwitch, rightOnOffParam},
        {Child::stereoInputSwitch, stereoOnOffParam},
    }};
    // Each pair gets a panel of its own, twenty in all, so no switch carries a state over from the
    // value before.
    for (const auto& [which, parameter] : switches)
        for (const auto& c : values)
        {
            SCOPED_TRACE(testing::Message() << "parameter " << parameter << " = " << c.value);
            Panel panel(withParameter(parameter, c.value));
            auto& button = panel.child<juce::Button>(which);
            EXPECT_EQ(button.getToggleState(), c.on);
        }
}

// A switch at 0.5 looks off but still holds 0.5. A click depends on that held value, so rounding
// it to 0 on the way in would change what the next click sends.
TEST(EditorPanel, SwitchKeepsTheParameterValueItWasGiven)
{
    Panel panel(withParameter(leftOnOffParam, 0.5f));
    EXPECT_EQ(panel.child<kGUIReverbInputSelect>(Child::leftInputSwitch).getSwitchValue(), 0.5);
}

TEST(EditorPanel, VersionLabelAndOverlayStartHiddenWithTheVersionText)
{
    Panel panel;
    auto& version = panel.childAt(Child::versionLabel);
    EXPECT_FALSE(version.isVisible());
    EXPECT_FALSE(panel.childAt(Child::infoOverlay).isVisible());
    std::vector<juce::String> texts;
    // Collects the text of each label among the direct children. Comparing the whole list also
    // fails when a second label appears or the one expected is gone.
    for (auto* child : version.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            texts.push_back(label->getText());
    EXPECT_EQ(texts, std::vector<juce::String>{"R1.2.1"});
}

TEST(EditorPanel, EveryEditorSharesTheOneLookAndFeelAndMakesItTheDefault)
{
    // Declared first so that it is destroyed last: it is the default look-and-feel for a while,
    // and the editors and the restorer below have to go before it does.
    juce::LookAndFeel_V4 other;
    const DefaultLookAndFeelRestorer restorer; // before `other` goes
    auto* shared = &EditorLookAndFeel::getShared();

    // Building an editor is what installs the shared look-and-feel, so the default is checked
    // straight after.
    Panel first;
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), shared);

    // Another editor of the same processor, and one of a second instance,
    // each after something else became the default.
    juce::LookAndFeel::setDefaultLookAndFeel(&other);
    // Built directly on the first panel's processor, so two editors share one processor here. Both
    // are destroyed before the restorer runs.
    DemoEditorComponent second(*first.filter);
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), shared);

    // The other one is installed again, since otherwise the check after the next panel would pass
    // on what the second editor had already set.
    juce::LookAndFeel::setDefaultLookAndFeel(&other);
    Panel otherInstance;
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    EXPECT_EQ(&EditorLookAndFeel::getShared(), shared);
}

TEST(EditorPanel, OpensAtTheProcessorsSavedSizeWithChildrenInTheirPlaces)
{
    // Runs on the processor before the editor is built; a size stored afterwards would come too
    // late for the constructor to read.
    auto prepare = [](DemoJuceFilter& processor)
    {
        processor.savedEditorWidth = 600;
        processor.savedEditorHeight = 300;
    };
    Panel panel(prepare);
    EXPECT_EQ(panel.editor->getWidth(), 600);
    EXPECT_EQ(panel.editor->getHeight(), 300);
    // The children keep the places they have at 450 by 223. A larger window leaves free space to
    // the right and below and does not scale or move them.
    EXPECT_EQ(panel.childAt(Child::background).getBounds(), juce::Rectangle<int>(0, 0, 450, 223));
    EXPECT_EQ(panel.childAt(Child::volumeBar).getBounds(), juce::Rectangle<int>(296, 21, 121, 12));
}

// The size lives in the processor as long as the instance does. It has to survive closing the
// editor and loading a state, but must not get into the bank or the preset.
TEST(EditorPanel, ResizingStoresTheSizeForTheNextEditorOnly)
{
    Panel panel;
    EXPECT_EQ(panel.filter->savedEditorWidth, 450);
    EXPECT_EQ(panel.filter->savedEditorHeight, 223);

    juce::MemoryBlock bankBefore, presetBefore;
    // Both states are taken before the resize, so the comparison further down can show that the
    // new size did not alter a single byte.
    panel.filter->getStateInformation(bankBefore);
    panel.filter->getCurrentProgramStateInformation(presetBefore);

    panel.editor->setSize(500, 260);
    EXPECT_EQ(panel.filter->savedEditorWidth, 500);
    EXPECT_EQ(panel.filter->savedEditorHeight, 260);
    EXPECT_EQ(panel.childAt(Child::infoButton).getBounds(), juce::Rectangle<int>(45, 166, 130, 55));

    // The first editor is closed before the next is built, so the size can only come from the
    // processor.
    panel.editor.reset();
    DemoEditorComponent reopened(*panel.filter);
    EXPECT_EQ(reopened.getWidth(), 500);
    EXPECT_EQ(reopened.getHeight(), 260);

    // Not part of the saved state, either way.
    juce::MemoryBlock bankAfter, presetAfter;
    panel.filter->getStateInformation(bankAfter);
    panel.filter->getCurrentProgramStateInformation(presetAfter);
    // MemoryBlock compares length and content.
    EXPECT_EQ(bankAfter, bankBefore);
    EXPECT_EQ(presetAfter, presetBefore);

    // A new instance starts at the default size, so the stored one is kept per processor and not
    // shared between them.
    DemoJuceFilter fresh;
    EXPECT_EQ(fresh.savedEditorWidth, 450);
    EXPECT_EQ(fresh.savedEditorHeight, 223);
    juce::MemoryBlock freshBank, freshPreset;
    fresh.getStateInformation(freshBank);
    fresh.getCurrentProgramStateInformation(freshPreset);
    // Loads states written by a processor whose size is 450 by 223. If the size were part of a
    // state, the 500 by 260 expected below would be overwritten by it.
    panel.filter->setStateInformation(freshBank.getData(), static_cast<int>(freshBank.getSize()));
    panel.filter->setCurrentProgramStateInformation(freshPreset.getData(),
                                                    static_cast<int>(freshPreset.getSize()));
    EXPECT_EQ(panel.filter->savedEditorWidth, 500);
    EXPECT_EQ(panel.filter->savedEditorHeight, 260);
}

// Goes through the processor's own createEditor, the way a host gets its editor, where the other
// tests build the panel through their helper.
TEST(EditorPanel, CreateEditorReturnsThePanelOnItsProcessor)
{
    DemoJuceFilter filter;
    EXPECT_TRUE(filter.hasEditor());
    // createEditor hands over ownership. The processor is declared first, so the editor is
    // destroyed before the processor it refers to.
    std::unique_ptr<juce::AudioProcessorEditor> editor(filter.createEditor());
    // Only a view of the same object; the unique_ptr above stays the owner.
    auto* panel = dynamic_cast<DemoEditorComponent*>(editor.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getAudioProcessor(), &filter);
}
