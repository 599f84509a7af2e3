#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

// Where the panel's twenty children lie and how they are coloured: the one
// place that holds these numbers. Colours are 0xAARRGGBB.
namespace EditorLayout
{
inline constexpr int panelWidth = 450;
inline constexpr int panelHeight = 223;

// The children in creation order, which is also their z order: each lies on
// top of all before it.
enum class Child : int
{
    background,
    powerSwitch,
    leftInputSwitch,
    rightInputSwitch,
    stereoInputSwitch,
    earlySizeBar,
    lateSizeBar,
    diffusionBar,
    decayBar,
    listenerBar,
    dryWetBar,
    volumeBar,
    earlyPicture,
    latePicture,
    decayPicture,
    listenerMarker,
    dryWetPicture,
    infoOverlay,
    infoButton,
    versionLabel,
};
inline constexpr int numChildren = 20;

struct Bounds
{
    int x, y, width, height;
};

enum class Shown
{
    visible,
    hidden,            // added hidden, then hidden once more explicitly
    hiddenThenVisible, // added hidden, then made visible (a click area that draws nothing)
};

// What the editor hears from a child.
enum class Listens
{
    nothing,
    clicks,
    values,
};

struct ChildPlace
{
    Child child;
    Bounds bounds;
    Shown shown;
    Listens listens;
};

inline constexpr std::array<ChildPlace, numChildren> children{{
    {Child::background, {0, 0, 450, 223}, Shown::visible, Listens::nothing},
    {Child::powerSwitch, {30, 17, 44, 19}, Shown::visible, Listens::clicks},
    {Child::leftInputSwitch, {92, 17, 22, 19}, Shown::visible, Listens::clicks},
    {Child::rightInputSwitch, {128, 17, 22, 19}, Shown::visible, Listens::clicks},
    {Child::stereoInputSwitch, {116, 22, 10, 10}, Shown::visible, Listens::clicks},
    {Child::earlySizeBar, {32, 113, 121, 12}, Shown::visible, Listens::values},
    {Child::lateSizeBar, {164, 113, 121, 12}, Shown::visible, Listens::values},
    {Child::diffusionBar, {32, 143, 121, 12}, Shown::visible, Listens::values},
    {Child::decayBar, {164, 143, 121, 12}, Shown::visible, Listens::values},
    {Child::listenerBar, {296, 113, 121, 12}, Shown::visible, Listens::values},
    {Child::dryWetBar, {296, 143, 121, 12}, Shown::visible, Listens::values},
    {Child::volumeBar, {296, 21, 121, 12}, Shown::visible, Listens::values},
    {Child::earlyPicture, {38, 41, 110, 55}, Shown::visible, Listens::nothing},
    // The decay triangle lies over the late comb, in the same rectangle.
    {Child::latePicture, {170, 41, 110, 55}, Shown::visible, Listens::nothing},
    {Child::decayPicture, {170, 41, 110, 55}, Shown::visible, Listens::nothing},
    {Child::listenerMarker, {296, 37, 121, 61}, Shown::visible, Listens::nothing},
    {Child::dryWetPicture, {318, 41, 78, 55}, Shown::visible, Listens::nothing},
    // Over everything before it; the info button and the version label lie above it.
    {Child::infoOverlay, {0, 0, 450, 223}, Shown::hidden, Listens::clicks},
    {Child::infoButton, {45, 166, 130, 55}, Shown::hiddenThenVisible, Listens::clicks},
    {Child::versionLabel, {237, 115, 70, 20}, Shown::hidden, Listens::nothing},
}};

constexpr int indexOf(Child child) noexcept
{
    return static_cast<int>(child);
}

constexpr const ChildPlace& placeOf(Child child) noexcept
{
    return children[static_cast<std::size_t>(indexOf(child))];
}

constexpr bool childrenAreInCreationOrder() noexcept
{
    for (int i = 0; i < numChildren; ++i)
        if (indexOf(children[static_cast<std::size_t>(i)].child) != i)
            return false;
    return true;
}
static_assert(childrenAreInCreationOrder());

// Value bars. Background, background outline and value fill are fully
// transparent, so a bar shows only its value outline and its label.
struct BarStyle
{
    int barWidth, barHeight;
    std::uint32_t backgroundColour;
    std::uint32_t backgroundOutlineColour;
    int backgroundOutlineThickness;
    std::uint32_t barColour;
    std::uint32_t barOutlineColour;
    int barOutlineThickness;
    Bounds labelBounds; // in the bar; two pixels higher than the bar
};

inline constexpr BarStyle barStyle{121,        12,         0x002d342c, 0x002d342c,     1,
                                   0x002d342c, 0x50000000, 1,          {0, 0, 121, 14}};

struct LabelColour
{
    int colourId;
    std::uint32_t argb;
};

// In the order they are set. The text editor ids colour the editor that
// opens in the label for typing: red text and caret, white selected text
// (JUCE keeps the caret's colour id with its caret component).
inline constexpr std::array<LabelColour, 6> barLabelColours{{
    {juce::Label::backgroundColourId, 0x33bcbec1}, // 0xffbcbec1 at alpha 0.2
    {juce::Label::textColourId, 0x66000000},       // black at alpha 0.4
    {juce::Label::outlineColourId, 0x00000000},    // black at alpha 0
    {juce::TextEditor::highlightedTextColourId, 0xffffffff},
    {juce::TextEditor::textColourId, 0xffff0000},
    {juce::CaretComponent::caretColourId, 0xffff0000},
}};

inline constexpr const char* barLabelTypeface = "Arial";
inline constexpr float barLabelHeight = 12.0f;
inline constexpr int barLabelStyle = juce::Font::bold;

// A bar's range and how its value is shown: display minimum + (display
// maximum - display minimum) x value, with the decimals and the suffix.
struct BarScale
{
    double minimum, maximum, interval;
    double displayMinimum, displayMaximum;
    int decimalPlaces;
    const char* suffix;
};

inline constexpr BarScale percentScale{0.0, 1.0, 0.0005, 0.0, 100.0, 1, "%"};
inline constexpr BarScale volumeScale{0.0, 1.0, 0.005, -12.0, 12.0, 1, "db"};

// Parameter pictures.
inline constexpr std::uint32_t combLineColour = 0xdd8f9295;

inline constexpr std::uint32_t decayFillColour = 0xccbcbec1;
inline constexpr std::uint32_t decayOutlineColour = 0xdd8f9295;

struct DryWetStyle
{
    bool showCurve;
    std::uint32_t curveFillColour, curveOutlineColour, levelColour;
    double knee;
    float curveThickness, levelThickness; // an outline of 0 is not drawn
};

inline constexpr DryWetStyle dryWetStyle{true, 0x0fffffff, 0xffffff00, 0xdd8f9295, 0.0, 0.0f, 1.0f};
} // namespace EditorLayout
