/*
 * Checks a slider-like bar that shows its value as a painted rectangle and as formatted text. A
 * typical test builds a bar, applies shared settings and drives it, either by calling its mouse
 * methods directly or through a headless window that routes events as JUCE does. Results are read
 * back as the value, the label's text and a length counted in one row of pixels, which needs plain
 * opaque colours first. Listener calls arrive asynchronously, so the recorder stays empty until
 * the message queue is pumped. The recorder and the window refer to the bar, so they are declared
 * after it and destroyed before it.
 */
#include "editor/ValueBar.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The settings of the editor's bars that the value, the text and the length
// depend on.
struct BarSettings
{
    const char* name;
    // The text shows minimum + value * (maximum - minimum), so on the volume bar a value of 0.25
    // reads -12 + 0.25 * 24 = -6.
    double displayMinimum;
    double displayMaximum;
    const char* suffix;
    // The step of one mouse event with a modifier key, and the grid on which the slider decides
    // whether its value changed. It is in units of the value, not of the displayed number.
    double interval;
};

// One interval is 0.0005 * 100 = 0.05 in displayed percent here and 0.005 * 24 = 0.12 db on the
// volume bar, both too fine to show reliably with one decimal.
constexpr BarSettings percentBar{"percent", 0.0, 100.0, "%", 0.0005};
constexpr BarSettings volumeBar{"volume", -12.0, 12.0, "db", 0.005};
// Lengths are truncated to whole pixels: a value of 0.5 gives 0.5 * 121 = 60.5, drawn as 60.
constexpr int editorBarWidth = 121;
constexpr int editorBarHeight = 12;

// Range, suffix and display range only take effect with the next value, so a test calls
// setBarValue after this before it looks at the text or the length.
void configure(kGUISliderText& bar, const BarSettings& settings)
{
    // The component's size and the bar's size are separate settings. They are equal here, so a
    // full bar reaches the last column of the painted image.
    bar.setSize(editorBarWidth, editorBarHeight);
    bar.setBarSize(editorBarWidth, editorBarHeight);
    bar.setBarRange(0.0, 1.0, settings.interval);
    bar.setSuffix(settings.suffix);
    bar.setDisplayRange(settings.displayMinimum, settings.displayMaximum, 1);
}

// Searches the direct children by component name and gives null when none matches. The bar keeps
// ownership, so the pointer must not be used after the bar is gone.
juce::Label* labelOf(kGUISliderText& bar)
{
    for (auto* child : bar.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            if (label->getName() == "valueLabel")
                return label;
    return nullptr;
}

// Opaque fills and no outlines, so that the drawn length of the value
// rectangle can be read off one row of pixels.
constexpr std::uint32_t plainBackground = 0xff0000ff;
constexpr std::uint32_t plainBar = 0xffffff00;

// A new bar has outlines three pixels thick, and the value's left band is drawn even at length
// zero. With both thicknesses at 0, a zero length really measures as 0.
void drawPlainly(kGUISliderText& bar)
{
    bar.setBackgroundColour(plainBackground);
    bar.setBackgroundOutlineThickness(0);
    bar.setBarColour(plainBar);
    bar.setBarOutlineThickness(0);
}

// Counts the unbroken run of bar-coloured pixels from the left edge in the middle row, row 6 for a
// bar 12 pixels high. The colours must match exactly, so call drawPlainly first.
int paintedLength(kGUISliderText& bar)
{
    const auto image = editortest::paintToImage(bar);
    const int y = image.getHeight() / 2;
    int length = 0;
    // The width is tested before the pixel is read, so a full bar ends the loop at 121 without
    // asking for a column outside the image.
    while (length < image.getWidth() && editortest::argbAt(image, length, y) == plainBar)
        ++length;
    return length;
}

// What the slider's listeners hear: barValue at each notification.
class HeardValues final : private juce::Slider::Listener
{
public:
    // Registers for the object's whole lifetime and unregisters in the destructor, so the bar must
    // outlive it.
    explicit HeardValues(kGUISliderText& barToHear) : bar(barToHear) { bar.addListener(this); }
    ~HeardValues() override { bar.removeListener(this); }

    std::vector<double> values;

private:
    // Reads the value when the notification is delivered, not when the change was made. Several
    // changes merged into one notification therefore leave one entry, the latest value.
    void sliderValueChanged(juce::Slider* slider) override
    {
        if (slider == &bar)
            values.push_back(bar.getBarValue());
    }

    kGUISliderText& bar;
};

// A mouse event with the left button and the given keys held.
juce::MouseEvent mouseEvent(kGUISliderText& bar, juce::Point<float> position,
                            juce::Point<float> downPosition, juce::ModifierKeys keys = {})
{
    // withFlags adds the left button to the keys passed in, so a shift event keeps its shift flag.
    return editortest::mouseEventAt(bar, position, downPosition,
                                    keys.withFlags(juce::ModifierKeys::leftButtonModifier));
}

// The editor's settings for typing: the label over the whole bar, and a
// value to start from.
void configureForTyping(kGUISliderText& bar, const BarSettings& settings, double start)
{
    // The settings come before the value, because setBarValue formats the text with the suffix and
    // the display range in force at that moment.
    configure(bar, settings);
    // A new bar's label has empty bounds, so it needs an area before its text field can be used.
    bar.setLabelBounds(0, 0, editorBarWidth, 14);
    bar.setBarValue(start, false);
}

// The label, with its editor opened by the bar's double-click; null when
// none opened.
juce::Label* openLabelEditor(kGUISliderText& bar)
{
    // Calls the handler directly, without the presses that a real double-click brings. The value
    // thus stays at the test's start value, which the Escape case relies on.
    bar.mouseDoubleClick(mouseEvent(bar, {30.0f, 6.0f}, {30.0f, 6.0f}));
    auto* label = labelOf(bar);
    return label != nullptr && label->isBeingEdited() ? label : nullptr;
}

// Goes straight to the bar's handler and needs no window. The y of 6 is the middle of a bar 12
// pixels high; only x matters to the value.
void pressAt(kGUISliderText& bar, float x, juce::ModifierKeys keys = {})
{
    bar.mouseDown(mouseEvent(bar, {x, 6.0f}, {x, 6.0f}, keys));
}

// The bar in a window with some empty room to its right, for the cases that
// need keyboard focus or JUCE's whole way from a window's event to the bar.
// The bar lies at the window's origin, so window and bar coordinates are the
// same.
class BarWindow final : public editortest::HeadlessWindow
{
public:
    static constexpr int room = 80;

    // The size is taken from the bar at construction, so configure the bar first. A bar of 121 by
    // 12 gives a window of 201 by 20.
    explicit BarWindow(kGUISliderText& bar)
        : editortest::HeadlessWindow(bar, bar.getRight() + room, juce::jmax(bar.getBottom(), 20))
    {
    }

    // A point of the window's empty room, outside the bar.
    juce::Point<float> outsideTheBar() const
    {
        // The middle of the empty room: with the 121 pixel bar, x is 201 - 40 = 161.
        return {static_cast<float>(getWidth() - room / 2), 6.0f};
    }
};
} // namespace

// --- construction and lifetime ---------------------------------------------

TEST(ValueBarConstruction, NewBarHasItsLabelAndNothingOfTheSlidersOwnParts)
{
    kGUISliderText bar;
    EXPECT_EQ(bar.getName(), "kk");
    EXPECT_EQ(bar.getBounds(), juce::Rectangle<int>(0, 0, 100, 20));
    EXPECT_EQ(bar.getBarValue(), 0.0);
    // The value is already 0.0, yet the label still holds its initial text: a number is first
    // written by setBarValue.
    EXPECT_EQ(bar.getLabelText(false), "label text");

    // The bar's label is its only child: no text box of the slider's.
    ASSERT_EQ(bar.getNumChildComponents(), 1);
    auto* label = labelOf(bar);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    // Visible but without any area, so no text shows until setLabelBounds is called.
    EXPECT_TRUE(label->getBounds().isEmpty());
    EXPECT_EQ(label->getFont().getTypefaceName(), "Arial");
    EXPECT_EQ(label->getFont().getHeight(), 15.0f);
    EXPECT_TRUE(label->getFont().isItalic());
    EXPECT_FALSE(label->getFont().isBold());
    EXPECT_EQ(label->getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE(label->isEditableOnSingleClick());
    EXPECT_TRUE(label->isEditableOnDoubleClick());
    // Losing the focus commits what was typed instead of dropping it, which is what lets a click
    // outside the bar finish an edit.
    EXPECT_FALSE(label->doesLossOfFocusDiscardChanges());
    EXPECT_EQ(label->findColour(juce::TextEditor::textColourId), juce::Colours::black);
    EXPECT_EQ(label->findColour(juce::TextEditor::backgroundColourId).getARGB(), 0x00000000u);
    // Both start as true, so the false expected below can only come from the call. With neither
    // kind of click intercepted, the mouse reaches the bar beneath the label, and the bar opens
    // the label's editor itself.
    bool clicks = true;
    bool childClicks = true;
    label->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks);
    EXPECT_FALSE(childClicks);

    EXPECT_EQ(bar.getMinimum(), 0.0);
    EXPECT_EQ(bar.getMaximum(), 1.0);
    EXPECT_EQ(bar.getInterval(), 0.0005);
    EXPECT_EQ(bar.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE(bar.isScrollWheelEnabled());
}

TEST(ValueBarConstruction, LabelStaysThroughResizingAndLookChangesAndGoesWithTheBar)
{
    auto bar = std::make_unique<kGUISliderText>();
    bar->setLabelBounds(2, 1, 50, 14);
    // A SafePointer turns null when its component is deleted, so the last check can ask about the
    // label without touching freed memory.
    juce::Component::SafePointer<juce::Label> label(labelOf(*bar));
    ASSERT_NE(label.getComponent(), nullptr);

    // Resizing and a change of look are moments when a JUCE slider lays out or rebuilds its own
    // parts. The same pointer, a child count of one and unchanged bounds show that the bar's label
    // went through them untouched.
    bar->setSize(300, 40);
    juce::LookAndFeel_V4 otherLook;
    bar->setLookAndFeel(&otherLook);
    bar->setLookAndFeel(nullptr);
    EXPECT_EQ(bar->getNumChildComponents(), 1);
    EXPECT_EQ(labelOf(*bar), label.getComponent());
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(2, 1, 50, 14));

    bar.reset();
    EXPECT_EQ(label.getComponent(), nullptr);
}

// --- drawing ---------------------------------------------------------------

TEST(ValueBarPicture, NewBarIsRedWithCyanOutlineAndTheZeroLengthBarsLeftBand)
{
    kGUISliderText bar;
    const auto image = editortest::paintToImage(bar);
    ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 100, 20));

    int mismatches = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
        {
            // The value rectangle's left band is three pixels wide even at length zero. It covers
            // only rows 3 to 16, since the top and bottom bands are as long as the value and so
            // have no width here.
            const bool valueBand = x < 3 && y >= 3 && y < 17;
            const bool outline = x < 3 || x >= 97 || y < 3 || y >= 17;
            // The value band is asked first because its columns also count as outline, and it is
            // drawn over the background's outline.
            const std::uint32_t expected =
                valueBand ? 0xff000000u : (outline ? 0xff00ffffu : 0xffff0000u);
            // The counter goes up only for a wrong pixel, and only the first five are described,
            // so a wholly wrong picture does not flood the log. The total is checked after the
            // loops.
            if (editortest::argbAt(image, x, y) != expected && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex
                              << editortest::argbAt(image, x, y) << ", not " << expected;
        }
    EXPECT_EQ(mismatches, 0);
}

TEST(ValueBarPicture, EditorColoursShowOnlyTheValueOutlineOverWhatLiesBehind)
{
    // The outline colour over white, as the same renderer blends it.
    juce::Image reference(juce::Image::ARGB, 1, 1, true);
    {
        // The inner block ends the Graphics object before the pixel is read back.
        juce::Graphics g(reference);
        g.fillAll(juce::Colours::white);
        g.setColour(juce::Colour(0x50000000u));
        g.fillRect(0, 0, 1, 1);
    }
    const auto outline = editortest::argbAt(reference, 0, 0);

    // The old look gives sliders a drop shadow; the bar keeps none, under
    // the default look (the editor's) or after any change of look.
    juce::LookAndFeel_V1 oldLook;
    // A null look means that the bar inherits the default one. The old look is declared outside
    // the loop, so it outlives each bar that uses it.
    for (auto* look :
         {static_cast<juce::LookAndFeel*>(nullptr), static_cast<juce::LookAndFeel*>(&oldLook)})
    {
        SCOPED_TRACE(look == nullptr ? "default look" : "look changed");
        kGUISliderText bar;
        bar.setLookAndFeel(look);
        // The component is larger than the bar on purpose: the value's bottom band must lie at row
        // 11, the bar's last row, and not at row 15, the component's.
        bar.setSize(130, 16);
        bar.setBarSize(editorBarWidth, editorBarHeight);
        // The top byte is alpha, so these colours are fully transparent and the white behind them
        // must stay unchanged.
        bar.setBackgroundColour(0x002d342c);
        bar.setBackgroundOutlineColour(0x002d342c);
        bar.setBackgroundOutlineThickness(1);
        bar.setBarColour(0x002d342c);
        bar.setBarOutlineColour(0x50000000);
        bar.setBarOutlineThickness(1);
        bar.setBarValue(0.5, false); // 60 pixels long

        const auto image = editortest::paintToImage(bar, juce::Colours::white);
        bar.setLookAndFeel(nullptr);
        int mismatches = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 130; ++x)
            {
                // The horizontal bands own the corners and the vertical ones run only from row 1
                // to row 10. Were they to overlap, the half-transparent colour would be blended
                // twice there and come out darker.
                const bool horizontalBand = x < 60 && (y == 0 || y == 11);
                const bool verticalBand = (x == 0 || x == 59) && y >= 1 && y <= 10;
                const auto expected = horizontalBand || verticalBand ? outline : 0xffffffffu;
                if (editortest::argbAt(image, x, y) != expected && ++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex
                                  << editortest::argbAt(image, x, y) << ", not " << expected;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

// With length 1 and thickness 1, the right band starts at column 1 - 1 = 0, the same column as the
// left band. The transparent black is therefore blended twice between the top and bottom rows.
TEST(ValueBarPicture, ANarrowValueRectangleDrawsBothSideBandsInItsOneColumn)
{
    kGUISliderText bar;
    bar.setSize(editorBarWidth, editorBarHeight);
    bar.setBarSize(editorBarWidth, editorBarHeight);
    bar.setBackgroundColour(0);
    bar.setBackgroundOutlineColour(0);
    bar.setBarColour(0);
    bar.setBarOutlineColour(0x50000000);
    bar.setBarOutlineThickness(1);
    bar.setBarLength(1);

    // The outline colour once and twice over white, as the renderer blends.
    juce::Image reference(juce::Image::ARGB, 2, 1, true);
    {
        juce::Graphics g(reference);
        g.fillAll(juce::Colours::white);
        g.setColour(juce::Colour(0x50000000u));
        g.fillRect(0, 0, 2, 1);
        g.fillRect(1, 0, 1, 1);
    }
    const auto image = editortest::paintToImage(bar, juce::Colours::white);
    // Top and bottom bands once; the left and the right band both at x 0.
    EXPECT_EQ(editortest::argbAt(image, 0, 0), editortest::argbAt(reference, 0, 0));
    EXPECT_EQ(editortest::argbAt(image, 0, 11), editortest::argbAt(reference, 0, 0));
    for (int y = 1; y <= 10; ++y)
        EXPECT_EQ(editortest::argbAt(image, 0, y), editortest::argbAt(reference, 1, 0)) << y;
    // The column next to the value rectangle stays white, so neither band spills over to the
    // right.
    EXPECT_EQ(editortest::argbAt(image, 1, 5), 0xffffffffu);
}

// Everything but the text is transparent, so dark pixels on the white ground can only come from
// the label. This shows that the font was found and drawn, without depending on exact glyph
// shapes.
TEST(ValueBarPicture, LabelTextIsDrawnInTheMatchedFont)
{
    struct Case
    {
        const char* name;
        juce::Font font;
    };
    const Case cases[] = {
        {"the bar's own Arial 15 italic", juce::Font("Arial", 15.0f, juce::Font::italic)},
        {"the panel's Arial 12 bold", juce::Font("Arial", 12.0f, juce::Font::bold)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kGUISliderText bar;
        bar.setBackgroundColour(0);
        bar.setBackgroundOutlineColour(0);
        bar.setBarColour(0);
        bar.setBarOutlineColour(0);
        bar.setLabelFont(c.font);
        bar.setLabelBounds(0, 0, 100, 20);
        bar.setLabelColour(juce::Label::textColourId, juce::Colours::black);
        bar.setDisplayRange(0.0, 100.0, 1);
        bar.setSuffix("%");
        bar.setBarValue(0.5, false);
        ASSERT_EQ(bar.getLabelText(false), "50.0%");

        const auto image = editortest::paintToImage(bar, juce::Colours::white);
        int dark = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getBrightness() < 0.5f)
                    ++dark;
        EXPECT_GT(dark, 20);
    }
}

// --- value, length and text ------------------------------------------------

TEST(ValueBarLength, EqualsThePressedXForEveryXOnTheEditorsBar)
{
    kGUISliderText bar;
    configure(bar, percentBar);
    drawPlainly(bar);
    // The end is included: x = 121 lies just past the last column and must give 121 / 121 = 1, a
    // full bar.
    for (int x = 0; x <= editorBarWidth; ++x)
    {
        SCOPED_TRACE(x);
        pressAt(bar, static_cast<float>(x));
        // x times the step 1/121 rounds twice, so it may differ from x / 121
        // in the last bits.
        EXPECT_DOUBLE_EQ(bar.getBarValue(), x / 121.0);
        // The length is truncated, so a value a last bit below x / 121 could lose a pixel. The
        // exact comparison shows that this happens for no x.
        EXPECT_EQ(paintedLength(bar), x);
    }
}

TEST(ValueBarText, ValuesAreClampedAndShownInTheDisplayRange)
{
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const BarSettings* settings; // null: the constructor's
        double value;
        double barValue;
        int length;
        const char* text;
    };
    // Lengths are the truncated product: 0.25 * 121 = 30.25 gives 30. For 0.499 on the volume bar,
    // the text comes from -12 + 0.499 * 24 = -0.024, which rounds to zero but keeps its sign.
    // Not-a-number ends at the top of the range.
    const Case cases[] = {
        {&percentBar, 0.5, 0.5, 60, "50.0%"},
        {&percentBar, 1.7, 1.0, 121, "100.0%"},
        {&percentBar, -0.2, 0.0, 0, "0.0%"},
        {&percentBar, 0.25, 0.25, 30, "25.0%"},
        {&percentBar, notANumber, 1.0, 121, "100.0%"},
        {&volumeBar, 0.5, 0.5, 60, "0.0db"},
        {&volumeBar, 0.0, 0.0, 0, "-12.0db"},
        {&volumeBar, 1.0, 1.0, 121, "12.0db"},
        {&volumeBar, 0.499, 0.499, 60, "-0.0db"},
        // 0.29 / (1 / 100) is 28.999999999999996, truncated toward zero.
        {nullptr, 0.29, 0.29, 28, "0"},
        {nullptr, 1.0, 1.0, 100, "0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.settings != nullptr ? c.settings->name : "constructor's") + " " +
                     std::to_string(c.value));
        kGUISliderText bar;
        // Without settings the bar keeps its initial width of 100 pixels, which is why the last
        // rows expect lengths out of 100.
        if (c.settings != nullptr)
            configure(bar, *c.settings);
        drawPlainly(bar);
        bar.setBarValue(c.value, false);
        EXPECT_EQ(bar.getBarValue(), c.barValue);
        EXPECT_EQ(paintedLength(bar), c.length);
        EXPECT_EQ(bar.getLabelText(false), c.text);
    }
}

TEST(ValueBarText, NumberFormat)
{
    struct Case
    {
        double displayMinimum;
        double displayMaximum;
        int decimals;
        double value;
        const char* text;
    };
    // Each number is minimum + value * (maximum - minimum), then formatted: 0.123456 * 100 =
    // 12.3456 becomes 12.35 with two decimals. The display maximum may lie below the minimum, as
    // in the row from 0 to -1, where 0.04 gives -0.04.
    const Case cases[] = {
        {0.0, 1.0, 1, 0.5, "0.5"},
        {0.0, 1.0, 3, 0.5, "0.500"},
        {0.0, 1.0, 3, 0.005, "0.005"},
        {0.0, 100.0, 2, 0.123456, "12.35"},
        {-12.0, 12.0, 1, 0.25, "-6.0"},
        // A negative value that rounds to zero keeps its sign.
        {0.0, -1.0, 1, 0.04, "-0.0"},
        // No decimals: as "%.9g" writes it.
        {0.0, 1.0, 0, 0.0, "0"},
        {0.0, 100.0, 0, 0.5, "50"},
        {0.0, 5.0, 0, 0.5, "2.5"},
        {0.0, 1.0, 0, 1.0 / 3.0, "0.333333333"},
        {0.0, 1.0, 0, 1.0e-7, "1e-07"},
        {0.0, 1.0e10, 0, 0.5, "5e+09"},
        // From 1e20 on, also with decimals.
        {0.0, 2.0e20, 1, 0.5, "1e+20"},
        {0.0, 1.0e21, 1, 0.5, "5e+20"},
        // Digits that would not fit a 64-bit integer.
        {0.0, 1.0, 25, 0.5, "0.5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        kGUISliderText bar;
        bar.setDisplayRange(c.displayMinimum, c.displayMaximum, c.decimals);
        bar.setBarValue(c.value, false);
        EXPECT_EQ(bar.getLabelText(false), c.text);
    }
}

TEST(ValueBarText, NumberFormatIgnoresTheLocale)
{
    // Copied into a string, because a later setlocale call may overwrite the buffer that the
    // returned pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The same locale is spelled differently on different systems. A failed call leaves the locale
    // as it was, so skipping here needs no restoring.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "de_DE.utf8") == nullptr)
        GTEST_SKIP() << "no German locale installed";

    kGUISliderText bar;
    // No decimals and one decimal take different ways through the formatting, so both are tried
    // while the decimal separator is a comma.
    bar.setDisplayRange(0.0, 5.0, 0);
    bar.setBarValue(0.5, false);
    const auto general = bar.getLabelText(false);
    bar.setDisplayRange(0.0, 5.0, 1);
    bar.setBarValue(0.5, false);
    const auto fixed = bar.getLabelText(false);
    // The locale belongs to the whole process, so it is put back before the expectations and later
    // tests run.
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_EQ(general, "2.5");
    EXPECT_EQ(fixed, "2.5");
}

TEST(ValueBarSetters, RangeDisplayAndSuffixWaitForTheNextValue)
{
    kGUISliderText bar;
    configure(bar, percentBar);
    drawPlainly(bar);
    bar.setBarValue(0.5, false);

    bar.setDisplayRange(-12.0, 12.0, 2);
    bar.setSuffix("db");
    bar.setBarRange(0.0, 2.0, 0.001);
    // The three calls above only store their settings: text, length and value still come from the
    // last setBarValue.
    EXPECT_EQ(bar.getLabelText(false), "50.0%");
    EXPECT_EQ(paintedLength(bar), 60);
    EXPECT_EQ(bar.getBarValue(), 0.5);

    bar.setBarValue(0.5, false);
    // The text is worked out from the value itself, -12 + 0.5 * 24 = 0.00, and not from its place
    // in the new range 0 to 2, which would give -6.00. Only the length depends on that range.
    EXPECT_EQ(bar.getLabelText(false), "0.00db");
    EXPECT_EQ(paintedLength(bar), 30); // 0.5 of 0..2 on 121 pixels: 30.25
}

TEST(ValueBarSetters, BarLengthIsClampedToTheBarAndLeavesTheValueAlone)
{
    struct Case
    {
        int length;
        int drawn;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {50, 50}, {121, 121}, {500, 121}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        kGUISliderText bar;
        configure(bar, percentBar);
        drawPlainly(bar);
        // Set before the length, because setBarValue works out the length anew and would undo a
        // setBarLength made earlier.
        bar.setBarValue(0.5, false);
        bar.setBarLength(c.length);
        EXPECT_EQ(paintedLength(bar), c.drawn);
        EXPECT_EQ(bar.getBarValue(), 0.5);
        EXPECT_EQ(bar.getLabelText(false), "50.0%");
    }
}

TEST(ValueBarSetters, BarSizeKeepsTheLengthUntilTheNextValue)
{
    kGUISliderText bar;
    configure(bar, percentBar);
    drawPlainly(bar);
    bar.setBarValue(1.0, false);
    bar.setBarSize(60, editorBarHeight);
    // The component is still 121 pixels wide, so the old length can be painted in full although
    // the bar size is now 60.
    EXPECT_EQ(paintedLength(bar), 121);
    // Setting the same value again must still renew the length, so setBarValue may not return
    // early when the value is unchanged.
    bar.setBarValue(1.0, false);
    EXPECT_EQ(paintedLength(bar), 60);
}

// --- notification ----------------------------------------------------------

TEST(ValueBarNotification, ListenersHearOnlyChangesOfTheSnappedValueAndOnlyLater)
{
    // The bar keeps the exact value, while the slider beneath it snaps to the interval to decide
    // on a notification. 0.5002 snaps back to 0.5, which is no change; 0.5003 snaps to 0.5005,
    // which is one.
    struct Case
    {
        const char* name;
        double newValue;
        bool notify;
        bool heard;
    };
    // From 0.5; the interval is 0.0005.
    const Case cases[] = {
        {"less than half an interval", 0.5002, true, false},
        {"more than half an interval", 0.5003, true, true},
        {"a whole new value", 0.9, true, true},
        {"a new value without notification", 0.9, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kGUISliderText bar;
        configure(bar, percentBar);
        bar.setBarValue(0.5, false);
        HeardValues heard(bar);

        bar.setBarValue(c.newValue, c.notify);
        EXPECT_EQ(bar.getBarValue(), c.newValue);
        EXPECT_TRUE(heard.values.empty());
        editortest::pumpMessages();
        // The listener reads the bar's own value, so the entry is the exact 0.5003 and not the
        // snapped 0.5005.
        EXPECT_EQ(heard.values, c.heard ? std::vector<double>{c.newValue} : std::vector<double>{});
    }
}

// --- mouse -----------------------------------------------------------------

TEST(ValueBarMouse, PressWithoutMovementSetsTheValueAndListenersHearOnceLater)
{
    kGUISliderText bar;
    configure(bar, percentBar);
    drawPlainly(bar);
    HeardValues heard(bar);
    BarWindow window(bar);

    window.press({30.0f, 6.0f});
    window.release({30.0f, 6.0f});
    EXPECT_DOUBLE_EQ(bar.getBarValue(), 30.0 / 121.0); // x times 1/121: see above
    EXPECT_TRUE(heard.values.empty());
    editortest::pumpMessages();
    // An assertion rather than an expectation, since the next line reads the first entry.
    ASSERT_EQ(heard.values.size(), 1u);
    EXPECT_EQ(heard.values[0], bar.getBarValue());
    EXPECT_EQ(paintedLength(bar), 30);
    // 30 / 121 is 24.79 percent, shown with one decimal.
    EXPECT_EQ(bar.getLabelText(false), "24.8%");
}

TEST(ValueBarMouse, DragsPastEitherEndGiveTheEndsAndListenersReadTheLatest)
{
    kGUISliderText bar;
    configure(bar, percentBar);
    drawPlainly(bar);
    HeardValues heard(bar);
    BarWindow window(bar);

    window.press({30.0f, 6.0f});
    // The drag goes on outside the bar, and x = 300 is clamped to the end. Value, picture and text
    // follow at once; only the notification waits.
    window.moveTo({300.0f, 6.0f});
    EXPECT_EQ(bar.getBarValue(), 1.0);
    EXPECT_EQ(paintedLength(bar), 121);
    EXPECT_EQ(bar.getLabelText(false), "100.0%");
    window.moveTo({-40.0f, 20.0f});
    EXPECT_EQ(bar.getBarValue(), 0.0);
    EXPECT_EQ(paintedLength(bar), 0);
    EXPECT_EQ(bar.getLabelText(false), "0.0%");
    window.release({-40.0f, 20.0f});

    // Every change was delivered at once, after the last one.
    EXPECT_TRUE(heard.values.empty());
    editortest::pumpMessages();
    EXPECT_EQ(heard.values, std::vector<double>{0.0});
}

TEST(ValueBarMouse, PressesThatStartNoGestureChangeNothing)
{
    for (const bool disabled : {true, false})
    {
        SCOPED_TRACE(disabled ? "disabled bar" : "empty range");
        kGUISliderText bar;
        configure(bar, percentBar);
        if (disabled)
            bar.setEnabled(false);
        else
            bar.setBarRange(0.5, 0.5, 0.0);
        bar.setBarValue(0.5, false);
        HeardValues heard(bar);

        // On a working bar this press would set about 90 / 121 = 0.744, well away from 0.5, so an
        // ignored press cannot be mistaken for a small change.
        pressAt(bar, 90.0f);
        editortest::pumpMessages();
        EXPECT_EQ(bar.getBarValue(), 0.5);
        EXPECT_TRUE(heard.values.empty());
    }
}

TEST(ValueBarMouse, WithAModifierEachEventStepsOneInterval)
{
    const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    const auto ctrl = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);
    const auto alt = juce::ModifierKeys(juce::ModifierKeys::altModifier);
    struct Event
    {
        float x;
        float y;
        juce::ModifierKeys keys;
        // An event steps up only when its x is greater than that of the last modifier event, and
        // down otherwise, also when x is equal. A new bar compares with 0.
        int direction; // +1 up, -1 down
        bool press;
    };
    struct Case
    {
        const char* name;
        const BarSettings* settings;
        double start;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {"up while x grows, down otherwise, also on a vertical move",
         &percentBar,
         0.5,
         {{10, 6, shift, +1, false},
          {20, 6, shift, +1, false},
          {20, 9, shift, -1, false},
          {15, 9, shift, -1, false},
          {16, 2, shift, +1, false}}},
        {"the volume bar's interval",
         &volumeBar,
         0.5,
         {{10, 6, shift, +1, false}, {5, 6, shift, -1, false}}},
        {"any modifier key",
         &percentBar,
         0.5,
         {{10, 6, ctrl, +1, false}, {20, 6, alt, +1, false}, {5, 6, alt, -1, false}}},
        {"a press steps once", &percentBar, 0.5, {{40, 6, shift, +1, true}}},
        {"the first event at x 0 steps down", &percentBar, 0.5, {{0, 6, shift, -1, false}}},
        {"clamped at the top",
         &percentBar,
         1.0,
         {{10, 6, shift, +1, false}, {5, 6, shift, -1, false}}},
        {"clamped at the bottom",
         &percentBar,
         0.0,
         {{0, 6, shift, -1, false}, {3, 6, shift, +1, false}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kGUISliderText bar;
        configure(bar, *c.settings);
        bar.setBarValue(c.start, false);
        HeardValues heard(bar);

        double expected = c.start;
        // The events of a case form one gesture, so each drag carries the first event's position
        // as its press point.
        const juce::Point<float> down{c.events.front().x, c.events.front().y};
        for (const auto& e : c.events)
        {
            if (e.press)
                pressAt(bar, e.x, e.keys);
            else
                bar.mouseDrag(mouseEvent(bar, {e.x, e.y}, down, e.keys));
            // Repeats the bar's steps one by one, clamping after each, so the roundings agree and
            // an exact comparison holds. From 1.0 a step up stays at 1.0, and the next one down
            // gives 0.9995.
            expected = juce::jlimit(0.0, 1.0, expected + e.direction * c.settings->interval);
            EXPECT_EQ(bar.getBarValue(), expected) << "at x " << e.x << ", y " << e.y;
        }
        // Each case moves the slider's snapped value at least once; the
        // listeners hear once, of the last value.
        editortest::pumpMessages();
        // The volume case goes up to 0.505 and back to its start, yet still expects one
        // notification: the changes are merged, not cancelled.
        EXPECT_EQ(heard.values, std::vector<double>{expected});
    }
}

TEST(ValueBarMouse, ModifierStepsCompareWithTheLastModifierEventOfAnyGesture)
{
    const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    kGUISliderText bar;
    configure(bar, percentBar);
    bar.setBarValue(0.5, false);

    pressAt(bar, 50.0f, shift); // up from 0
    EXPECT_EQ(bar.getBarValue(), 0.5 + 0.0005);
    // A plain drag sets the value at x and leaves the last modifier x at 50.
    bar.mouseDrag(mouseEvent(bar, {80.0f, 6.0f}, {50.0f, 6.0f}));
    const double atEighty = bar.getBarValue();
    EXPECT_DOUBLE_EQ(atEighty, 80.0 / 121.0);
    // Had the plain drag to 80 been remembered, this press at 60 would step down instead of up.
    pressAt(bar, 60.0f, shift); // a new gesture: 60 > 50
    EXPECT_EQ(bar.getBarValue(), atEighty + 0.0005);
    pressAt(bar, 55.0f, shift); // 55 < 60
    // Written as a step up and a step down, not shortened to the start value, to repeat the
    // roundings of the bar's own additions.
    EXPECT_EQ(bar.getBarValue(), atEighty + 0.0005 - 0.0005);
}

TEST(ValueBarMouse, TheWheelChangesNothing)
{
    kGUISliderText bar;
    configure(bar, percentBar);
    drawPlainly(bar);
    bar.setBarValue(0.5, false);
    HeardValues heard(bar);
    BarWindow window(bar);
    const auto before = editortest::paintToImage(bar);

    // The two turns are opposite and could cancel each other out, so the value alone would not
    // prove much; the empty listener record below covers that.
    window.wheel({60.0f, 6.0f}, 0.5f);
    window.wheel({60.0f, 6.0f}, -0.5f);
    editortest::pumpMessages();

    EXPECT_EQ(bar.getBarValue(), 0.5);
    // The slider's own value is kept apart from the bar's value, so both are checked.
    EXPECT_EQ(bar.getValue(), 0.5);
    EXPECT_EQ(bar.getLabelText(false), "50.0%");
    EXPECT_TRUE(editortest::samePixels(editortest::paintToImage(bar), before));
    EXPECT_TRUE(heard.values.empty());
}

TEST(ValueBarMouse, DoubleClickSetsTheValueAndOpensTheEditorOnlyWhenAllowed)
{
    for (const bool allowed : {true, false})
    {
        SCOPED_TRACE(allowed ? "editing allowed" : "editing not allowed");
        kGUISliderText bar;
        configure(bar, percentBar);
        bar.setLabelBounds(0, 0, 121, 14);
        bar.setEditOnDoubleClick(allowed);
        BarWindow window(bar);

        // Sent through the window, so the click's presses arrive too and set the value to the
        // clicked x, whether or not editing is allowed.
        window.doubleClick({45.0f, 6.0f});
        EXPECT_DOUBLE_EQ(bar.getBarValue(), 45.0 / 121.0);
        auto* label = labelOf(bar);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->isBeingEdited(), allowed);
        // Closes an open editor and discards its contents before the window and the bar are
        // destroyed. It does nothing when no editor is open.
        label->hideEditor(true);
    }
}

// --- keys and typed values -------------------------------------------------

TEST(ValueBarKeys, ArrowKeysChangeNothing)
{
    kGUISliderText bar;
    configure(bar, percentBar);
    bar.setBarValue(0.5, false);
    HeardValues heard(bar);
    BarWindow window(bar);
    auto* label = labelOf(bar);
    ASSERT_NE(label, nullptr);

    // Keys reach the bar when its label's open text field passes them on;
    // given the focus here to get them directly, the bar passes the keys
    // JUCE's slider steps its value by on to its parent.
    bar.setWantsKeyboardFocus(true);
    bar.grabKeyboardFocus();
    // Without the focus the keys would not reach the bar, and the expectations below would hold
    // without testing anything.
    ASSERT_TRUE(bar.hasKeyboardFocus(false));
    for (const int keyCode : {juce::KeyPress::rightKey, juce::KeyPress::upKey,
                              juce::KeyPress::leftKey, juce::KeyPress::downKey})
        window.key(juce::KeyPress(keyCode));
    editortest::pumpMessages();
    EXPECT_EQ(bar.getBarValue(), 0.5);
    EXPECT_EQ(bar.getValue(), 0.5);
    EXPECT_TRUE(heard.values.empty());
}

TEST(ValueBarTyping, TypedNumbersBecomeTheValueInTheBarsOwnFormat)
{
    enum class Commit
    {
        returnKey,
        escapeKey,
        clickOutside
    };
    struct Case
    {
        const char* name;
        const BarSettings* settings;
        double start;
        const char* typed;
        Commit commit;
        double value;
        const char* text;
    };
    // A typed number becomes (number - minimum) / (maximum - minimum): 6 on the volume bar gives
    // 18 / 24 = 0.75. Text without a number counts as 0, which is the bottom of the percentage bar
    // but the middle of the volume bar. Results beyond the range are clamped.
    const Case cases[] = {
        {"75 on a percentage bar", &percentBar, 0.3, "75", Commit::returnKey, 0.75, "75.0%"},
        {"6 on the volume bar", &volumeBar, 0.25, "6", Commit::returnKey, 0.75, "6.0db"},
        {"120% beyond the range", &percentBar, 0.3, "120%", Commit::returnKey, 1.0, "100.0%"},
        {"abc on a percentage bar", &percentBar, 0.3, "abc", Commit::returnKey, 0.0, "0.0%"},
        {"abc on the volume bar", &volumeBar, 0.25, "abc", Commit::returnKey, 0.5, "0.0db"},
        // Read as a float, the proportion rounded to float twice; in double
        // it would be 0.00124999997.
        {"-11.97 on the volume bar", &volumeBar, 0.25, "-11.97", Commit::returnKey,
         0.0012499889126047492, "-12.0db"},
        {"Escape keeps value and text", &percentBar, 0.3, "75", Commit::escapeKey, 0.3, "30.0%"},
        {"a click outside commits", &percentBar, 0.3, "75", Commit::clickOutside, 0.75, "75.0%"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kGUISliderText bar;
        configureForTyping(bar, *c.settings, c.start);
        HeardValues heard(bar);
        BarWindow window(bar);

        auto* label = openLabelEditor(bar);
        ASSERT_NE(label, nullptr);
        window.type(c.typed);
        // With true, the call gives the contents of the open text field; with false, the label's
        // own text, which typing does not change until it is committed.
        EXPECT_EQ(bar.getLabelText(true), c.typed);
        EXPECT_EQ(bar.getLabelText(false), label->getText());

        if (c.commit == Commit::returnKey)
            window.key(juce::KeyPress(juce::KeyPress::returnKey));
        else if (c.commit == Commit::escapeKey)
            window.key(juce::KeyPress(juce::KeyPress::escapeKey));
        else
        {
            // The press takes the keyboard focus away from the text field, and losing the focus
            // commits what was typed.
            window.press(window.outsideTheBar());
            window.release(window.outsideTheBar());
        }
        editortest::pumpMessages();

        EXPECT_FALSE(label->isBeingEdited());
        EXPECT_EQ(bar.getBarValue(), c.value);
        EXPECT_EQ(bar.getLabelText(false), c.text);
        // Committing a new value notifies the listeners once. After Escape the value equals the
        // start, and nothing may be heard.
        EXPECT_EQ(heard.values,
                  c.value != c.start ? std::vector<double>{c.value} : std::vector<double>{});
    }
}

TEST(ValueBarTyping, TheOpenEditorKeepsTheKeysWhenTheWindowRegainsTheFocus)
{
    kGUISliderText bar;
    configureForTyping(bar, percentBar, 0.0);
    BarWindow window(bar);

    // A press takes no keyboard focus, so the window has none to give back
    // when it regains the platform's focus after the double-click: the open
    // editor keeps it.
    window.click({30.0f, 6.0f});
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr);
    // The order matters: the focus is lost before the editor opens and regained while it is open,
    // which is when a window could hand the focus to another component.
    window.loseFocus();
    window.doubleClick({60.0f, 6.0f});
    window.regainFocus();
    window.type("75");
    window.key(juce::KeyPress(juce::KeyPress::returnKey));
    editortest::pumpMessages();

    EXPECT_EQ(bar.getBarValue(), 0.75);
    EXPECT_EQ(bar.getLabelText(false), "75.0%");
}

TEST(ValueBarTyping, SetBarValueClosesTheEditorOnlyWhenTheShownTextChanges)
{
    struct Case
    {
        const char* name;
        double setTo;
        bool staysOpen;
        double value;
        const char* text;
    };
    // What counts is the shown text, not the value: 0.3004 gives 30.04, still written as 30.0%, so
    // the typed 75 survives and Return commits it. For 0.6 the text changes, the editor closes and
    // the typed 75 is dropped.
    const Case cases[] = {
        // The editor's update after a change of another parameter, or the
        // change message of the press that came before the double-click.
        {"the same value", 0.3, true, 0.75, "75.0%"},
        {"another value with the same text", 0.3004, true, 0.75, "75.0%"},
        {"a value with another text", 0.6, false, 0.6, "60.0%"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kGUISliderText bar;
        configureForTyping(bar, percentBar, 0.3);
        HeardValues heard(bar);
        BarWindow window(bar);

        auto* label = openLabelEditor(bar);
        ASSERT_NE(label, nullptr);
        window.type("75");

        // Set without notification, so anything the listener hears can only come from committing
        // the typed number.
        bar.setBarValue(c.setTo, false);
        EXPECT_EQ(label->isBeingEdited(), c.staysOpen);
        // When no editor is open, asking for the edited text gives the label's shown text instead.
        EXPECT_EQ(bar.getLabelText(true), c.staysOpen ? "75" : c.text);
        // Return is pressed in every case. Once the editor has been closed, it has nothing left to
        // commit and the value must stay as set.
        window.key(juce::KeyPress(juce::KeyPress::returnKey));
        editortest::pumpMessages();

        EXPECT_FALSE(label->isBeingEdited());
        EXPECT_EQ(bar.getBarValue(), c.value);
        EXPECT_EQ(bar.getLabelText(false), c.text);
        EXPECT_EQ(heard.values, c.staysOpen ? std::vector<double>{0.75} : std::vector<double>{});
    }
}
