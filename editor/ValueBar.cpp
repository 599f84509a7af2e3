#include "editor/ValueBar.h"

#include <charconv>
#include <cmath>
#include <string>

namespace
{
// Above this |d| the fixed-point form gives way to the general one.
constexpr double fixedPointLimit = 1.0e20;
// 2^63: the fixed-point digits must fit a signed 64-bit integer.
constexpr double int64Limit = 9223372036854775808.0;

// n = 10^places * |d| + 0.5 truncated, written with a point before its last
// `places` digits and at least one digit before the point; a minus sign for
// any negative d, even when every digit is 0. Empty when n would not fit.
std::string fixedPoint(double d, int places)
{
    double scale = 1.0;
    for (int i = 0; i < places; ++i)
        scale *= 10.0;
    const double scaled = scale * std::abs(d) + 0.5;
    if (!(scaled < int64Limit))
        return {};

    auto digits = std::to_string(static_cast<std::int64_t>(scaled));
    const auto wanted = static_cast<std::size_t>(places) + 1;
    if (digits.size() < wanted)
        digits.insert(0, wanted - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(places), 1, '.');
    if (d < 0.0)
        digits.insert(0, 1, '-');
    return digits;
}

// As printf's "%.9g" writes d in the C locale, whatever locale the host set.
std::string general(double d)
{
    char buffer[40];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 9);
    return std::string(buffer, result.ptr);
}

juce::String formatShownValue(double d, int places)
{
    if (places > 0 && d > -fixedPointLimit && d < fixedPointLimit)
        if (auto text = fixedPoint(d, places); !text.empty())
            return juce::String(text);
    return juce::String(general(d));
}

// The value's offset from the minimum in steps, truncated toward zero and
// kept within 0..width; 0 when the quotient is not finite (empty range,
// zero width).
int lengthForOffset(double offset, double step, int width) noexcept
{
    const double quotient = offset / step;
    if (!std::isfinite(quotient))
        return 0;
    double length = std::trunc(quotient);
    if (length < 0.0)
        length = 0.0;
    if (length > width)
        length = width;
    return static_cast<int>(length);
}

// An outline of thickness t inside x, y, w, h as four bands; the left and
// right bands are drawn even when w is too small for them, so a zero-length
// rectangle still shows its left band. Bands without area draw nothing.
void drawOutline(juce::Graphics& g, int x, int y, int w, int h, int t)
{
    const auto band = [&g](int bx, int by, int bw, int bh)
    {
        if (bw > 0 && bh > 0)
            g.fillRect(bx, by, bw, bh);
    };
    band(x, y, w, t);
    band(x, y + t, t, h - 2 * t);
    band(x + w - t, y + t, t, h - 2 * t);
    band(x, y + h - t, w, t);
}
} // namespace

kGUISliderText::kGUISliderText() : juce::Slider("kk")
{
    // Nothing of the slider's own text box, image effect or wheel handling
    // may show or move its value: the bar draws and sets everything itself.
    setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    setComponentEffect(nullptr);
    setScrollWheelEnabled(false);

    valueLabel = new juce::Label("valueLabel", "label text");
    addAndMakeVisible(valueLabel);
    valueLabel->setFont(juce::Font("Arial", 15.0f, juce::Font::italic));
    valueLabel->setJustificationType(juce::Justification::centred);
    valueLabel->setEditable(false, true, false);
    // JUCE makes an editable label focusable, so a press on the bar would
    // give it the keyboard focus, and JUCE hands the focus back to it each
    // time the window regains the X focus: away from the label's open text
    // field, whose typing is then lost. The bar opens the field itself.
    valueLabel->setWantsKeyboardFocus(false);
    valueLabel->setColour(juce::TextEditor::textColourId, juce::Colours::black);
    valueLabel->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000u));
    valueLabel->addListener(this);
    // Presses over the label belong to the bar; the label never opens its
    // editor by itself.
    valueLabel->setInterceptsMouseClicks(false, false);
    setSize(100, 20);

    juce::Slider::setRange(0.0, 1.0, 0.0005);
    minimum = 0.0;
    maximum = 1.0;
    interval = 0.0005;

    suffix = juce::String();
    displayMinimum = 0.0;
    displayMaximum = 0.0;
    decimalPlaces = 0;
    editOnDoubleClick = true;
}

kGUISliderText::~kGUISliderText()
{
    delete valueLabel;
    valueLabel = nullptr;
}

void kGUISliderText::setBarValue(double value, bool notify)
{
    // A value that is not a number is not smaller than the maximum.
    if (value <= minimum)
        barValue = minimum;
    else
        barValue = value < maximum ? value : maximum;

    const double step = (maximum - minimum) / barWidth;
    barLength = lengthForOffset(barValue - minimum, step, barWidth);
    repaint();

    // JUCE's setText closes an open text field even when the text stays the
    // same; the field closes only when the shown text changes, so a change
    // message for another parameter leaves what the user is typing alone.
    const double shown = displayMinimum + (displayMaximum - displayMinimum) * barValue;
    const juce::String text = formatShownValue(shown, decimalPlaces) + suffix;
    if (text != valueLabel->getText())
        valueLabel->setText(text, juce::dontSendNotification);

    // The slider clamps and snaps the raw value itself; its listeners hear of
    // a change later, when barValue already holds it.
    setValue(value, notify ? juce::sendNotificationAsync : juce::dontSendNotification);
}

double kGUISliderText::getBarValue() const noexcept
{
    return barValue;
}

void kGUISliderText::setBarSize(int width, int height)
{
    barWidth = width;
    barHeight = height;
    repaint();
}

void kGUISliderText::setBackgroundColour(std::uint32_t argb)
{
    backgroundColour = argb;
    repaint();
}

void kGUISliderText::setBackgroundOutlineColour(std::uint32_t argb)
{
    backgroundOutlineColour = argb;
    repaint();
}

void kGUISliderText::setBackgroundOutlineThickness(int thickness)
{
    backgroundOutlineThickness = thickness;
    repaint();
}

void kGUISliderText::setBarColour(std::uint32_t argb)
{
    barColour = argb;
    repaint();
}

void kGUISliderText::setBarOutlineColour(std::uint32_t argb)
{
    barOutlineColour = argb;
    repaint();
}

void kGUISliderText::setBarOutlineThickness(int thickness)
{
    barOutlineThickness = thickness;
    repaint();
}

void kGUISliderText::setBarRange(double newMinimum, double newMaximum, double newInterval)
{
    juce::Slider::setRange(newMinimum, newMaximum, newInterval);
    minimum = newMinimum;
    maximum = newMaximum;
    interval = newInterval;
}

void kGUISliderText::setDisplayRange(double newDisplayMinimum, double newDisplayMaximum,
                                     int newDecimalPlaces)
{
    displayMinimum = newDisplayMinimum;
    displayMaximum = newDisplayMaximum;
    decimalPlaces = newDecimalPlaces;
}

void kGUISliderText::setSuffix(const juce::String& newSuffix)
{
    suffix = newSuffix;
}

void kGUISliderText::setLabelBounds(int x, int y, int width, int height)
{
    valueLabel->setBounds(x, y, width, height);
}

void kGUISliderText::setLabelColour(int colourId, juce::Colour colour)
{
    valueLabel->setColour(colourId, colour);
}

void kGUISliderText::setLabelFont(const juce::Font& font)
{
    valueLabel->setFont(font);
}

void kGUISliderText::setLabelText(const juce::String& text, bool broadcast)
{
    valueLabel->setText(text, broadcast ? juce::sendNotificationAsync : juce::dontSendNotification);
}

juce::String kGUISliderText::getLabelText(bool returnActiveEditorContents) const
{
    return valueLabel->getText(returnActiveEditorContents);
}

void kGUISliderText::setEditOnDoubleClick(bool shouldEdit) noexcept
{
    editOnDoubleClick = shouldEdit;
}

void kGUISliderText::setBarLength(int length)
{
    if (length < 0)
        length = 0;
    if (length > barWidth)
        length = barWidth;
    barLength = length;
    repaint();
}

void kGUISliderText::mouseDown(const juce::MouseEvent& e)
{
    if (isEnabled() && getMaximum() > getMinimum())
        mouseDrag(e);
}

void kGUISliderText::mouseDrag(const juce::MouseEvent& e)
{
    // JUCE's own drag handling is left out: it sets the slider's value and
    // tells the listeners at once, before barValue holds the event's value.
    const int x = e.getMouseDownX() + e.getDistanceFromDragStartX();

    double newValue = 0.0;
    if (e.mods.isAnyModifierKeyDown())
    {
        newValue = x > lastDragX ? barValue + interval : barValue - interval;
        lastDragX = x;
    }
    else
    {
        const double step = (maximum - minimum) / barWidth;
        newValue = x * step + minimum;
    }
    setBarValue(newValue, true);
}

void kGUISliderText::mouseDoubleClick(const juce::MouseEvent&)
{
    if (editOnDoubleClick)
        valueLabel->showEditor();
}

void kGUISliderText::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(backgroundColour));
    g.fillRect(0, 0, barWidth, barHeight);
    g.setColour(juce::Colour(backgroundOutlineColour));
    drawOutline(g, 0, 0, barWidth, barHeight, backgroundOutlineThickness);
    g.setColour(juce::Colour(barColour));
    g.fillRect(0, 0, barLength, barHeight);
    g.setColour(juce::Colour(barOutlineColour));
    drawOutline(g, 0, 0, barLength, barHeight, barOutlineThickness);
}

void kGUISliderText::resized() {}

void kGUISliderText::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    setComponentEffect(nullptr);
}

void kGUISliderText::labelTextChanged(juce::Label* label)
{
    if (label != valueLabel)
        return;

    const juce::String text = valueLabel->getText();
    const float typed = text.getFloatValue();
    const auto offset = static_cast<float>(typed - displayMinimum);
    const auto proportion = static_cast<float>(offset / (displayMaximum - displayMinimum));
    setBarValue(proportion, true);
}

bool kGUISliderText::keyPressed(const juce::KeyPress&)
{
    return false;
}
