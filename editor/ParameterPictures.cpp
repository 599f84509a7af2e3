/*
 * Draws three parameter pictures as vectors: a comb of vertical lines, a triangle, and a curve
 * with a level line. Setters store values or rebuild paths and then request a repaint, while paint
 * only reads that state. The resized methods just record the size, so a spread or path derived
 * from it changes only at the next setter call that computes it. Set the bounds first, then the
 * values.
 */
#include "editor/ParameterPictures.h"

#include <limits>

namespace
{
// Truncates toward zero like a cast, but stays defined for values a cast
// cannot hold: NaN gives 0, and values beyond int's range saturate.
template <typename Real>
int truncateToInt(Real value) noexcept
{
    constexpr auto intMinimum = static_cast<Real>(std::numeric_limits<int>::min()); // -2^31, exact
    // Only NaN differs from itself. It would fail both range tests below and reach the cast.
    if (value != value)
        return 0;
    // Compares with 2^31, which float holds exactly; int's maximum, 2^31 - 1, would be rounded up
    // to it in float.
    if (value >= -intMinimum)
        return std::numeric_limits<int>::max();
    if (value <= intMinimum)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
} // namespace

// kGUIEarlyDiffusions --------------------------------------------------------

kGUIEarlyDiffusions::kGUIEarlyDiffusions()
{
    // resized stores the size; the members already hold their first values.
    setSize(94, 40);
}

kGUIEarlyDiffusions::~kGUIEarlyDiffusions() = default;

void kGUIEarlyDiffusions::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::transparentWhite);
    g.setColour(juce::Colour(lineColour));
    // The negated test also rejects a NaN length, and a positive line count keeps the division
    // below finite.
    if (!(spreadLength > 0.0f) || lineCount <= 0)
        return;

    // Single precision throughout: the columns are the truncated float
    // products, so the same inputs always land in the same columns.
    const float r = 1.0f / static_cast<float>(lineCount);
    for (int i = 0; i < lineCount; ++i)
    {
        const auto step = static_cast<float>(i);
        // With a spread of 55 and 3 lines the columns are 0, 18 and 36. The last line stays short
        // of the spread's end because step stops at lineCount - 1.
        const int x = truncateToInt((step * spreadLength) * r);
        // Tops descend from left to right, so the lines get shorter: at height 55 and 3 lines they
        // start at 0, about 18.3 and about 36.7.
        const float top = (drawHeight * step) * r;
        g.drawVerticalLine(x, top, drawHeight);
    }
}

void kGUIEarlyDiffusions::resized()
{
    drawWidth = static_cast<float>(getWidth());
    drawHeight = static_cast<float>(getHeight());
}

void kGUIEarlyDiffusions::setLineColour(std::uint32_t argb)
{
    lineColour = argb;
    repaint();
}

void kGUIEarlyDiffusions::setLength(double sizeValue)
{
    // Uses the width at the time of the call: 110 pixels and a value of 0.5 give a spread of 55.
    spreadLength = static_cast<float>(static_cast<double>(drawWidth) * sizeValue);
    repaint();
}

void kGUIEarlyDiffusions::setDensity(double densityValue)
{
    // Density 0 gives 3 lines, 0.5 gives 13 and 1 gives 23. Fractions are dropped, so 0.99 (22.8)
    // gives 22.
    lineCount = truncateToInt(20.0 * densityValue + 3.0);
    repaint();
}

// kGUILateDecay --------------------------------------------------------------

kGUILateDecay::kGUILateDecay()
{
    setSize(96, 44);
    // Needs the size that setSize has just stored through resized.
    setDecay(0.0);
    repaint();
}

kGUILateDecay::~kGUILateDecay() = default;

void kGUILateDecay::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(fillColour));
    g.fillPath(trianglePath, juce::AffineTransform());
    g.setColour(juce::Colour(outlineColour));
    g.strokePath(
        trianglePath,
        juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
        juce::AffineTransform());
}

void kGUILateDecay::resized()
{
    drawWidth = static_cast<float>(getWidth());
    drawHeight = static_cast<float>(getHeight());
}

void kGUILateDecay::setColours(std::uint32_t fillArgb, std::uint32_t outlineArgb)
{
    fillColour = fillArgb;
    outlineColour = outlineArgb;
    repaint();
}

void kGUILateDecay::setDecay(double decayValue)
{
    decay = static_cast<float>(decayValue);

    // The apex stays 16 pixels in at the top; the bottom-right corner moves
    // from x 16 (decay 0) to the right edge (decay 1).
    constexpr double apexX = 16.0;
    // At width 110 and decay 0.5 the corner lies at (110 - 16) x 0.5 + 16 = 63. The value is not
    // clamped, so a decay above 1 puts the corner past the right edge.
    const auto cornerX = static_cast<float>(
        (static_cast<double>(drawWidth) - apexX) * static_cast<double>(decay) + apexX);
    // Without this, each call would add another triangle to the path.
    trianglePath.clear();
    trianglePath.startNewSubPath(static_cast<float>(apexX), 0.0f);
    trianglePath.lineTo(cornerX, drawHeight);
    trianglePath.lineTo(0.0f, drawHeight);
    trianglePath.closeSubPath();
    repaint();
}

// kGUILimiterLPF -------------------------------------------------------------

kGUILimiterLPF::kGUILimiterLPF()
{
    setSize(150, 61);
    rebuildPaths();
}

kGUILimiterLPF::~kGUILimiterLPF() = default;

void kGUILimiterLPF::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::transparentWhite);
    // The flag hides the level line as well as the curve.
    if (!showCurve)
        return;

    g.setColour(juce::Colour(curveFillColour));
    g.fillPath(curvePath, juce::AffineTransform());
    g.setColour(juce::Colour(curveOutlineColour));
    g.strokePath(curvePath,
                 juce::PathStrokeType(curveThickness, juce::PathStrokeType::mitered,
                                      juce::PathStrokeType::butt),
                 juce::AffineTransform());
    // Stroked last, so the level line lies over the curve's fill and outline.
    g.setColour(juce::Colour(levelColour));
    g.strokePath(levelPath,
                 juce::PathStrokeType(levelThickness, juce::PathStrokeType::mitered,
                                      juce::PathStrokeType::square),
                 juce::AffineTransform());
}

void kGUILimiterLPF::resized()
{
    drawWidth = static_cast<float>(getWidth());
    drawHeight = static_cast<float>(getHeight());
}

void kGUILimiterLPF::setColours(std::uint32_t curveFillArgb, std::uint32_t curveOutlineArgb,
                                std::uint32_t levelArgb)
{
    curveFillColour = curveFillArgb;
    curveOutlineColour = curveOutlineArgb;
    levelColour = levelArgb;
    repaint();
}

void kGUILimiterLPF::setThicknesses(float curveOutlineThickness, float levelLineThickness)
{
    curveThickness = curveOutlineThickness;
    levelThickness = levelLineThickness;
    repaint();
}

void kGUILimiterLPF::setShowCurve(bool shouldShow)
{
    showCurve = shouldShow;
    rebuildPaths();
}

void kGUILimiterLPF::setKnee(double kneeValue)
{
    knee = static_cast<float>(kneeValue);
    rebuildPaths();
}

void kGUILimiterLPF::setLevel(double dryWetValue)
{
    // Inverted because y grows downward: at height 55 a value of 0.25 gives level 0.75 and y
    // 41.25, and a value of 1 puts the line at the top.
    level = static_cast<float>(1.0 - dryWetValue);
    rebuildPaths();
}

void kGUILimiterLPF::rebuildPaths()
{
    const float width = drawWidth;
    const float height = drawHeight;

    levelY = height * level;
    // Both branches agree at 0.25, so the shape does not jump there. Below it, at height 55, a
    // knee of 0.125 ends the curve at y 27.5, and a knee of 0 keeps it flat along the top, leaving
    // a full rectangle.
    if (knee >= 0.25f)
    {
        // The curve ends in the bottom-right corner; beyond 0.25 the right
        // edge moves left.
        kneeY = height;
        // For 78 x 55 and a knee of 0.5 this is 23 x -0.25 = -5.75, putting the right edge at
        // 72.25.
        kneeShift = static_cast<float>(static_cast<double>(width - height) *
                                       (0.25 - static_cast<double>(knee)));
    }
    else
    {
        // Also taken by a knee that is not a number.
        kneeY = static_cast<float>(static_cast<double>(height) * static_cast<double>(knee) * 4.0);
        kneeShift = 0.0f;
    }

    const float rightX = width + kneeShift;
    curvePath.clear();
    curvePath.startNewSubPath(0.0f, height);
    curvePath.lineTo(0.0f, 0.0f);
    curvePath.quadraticTo(rightX, 0.0f, rightX, kneeY);
    curvePath.lineTo(rightX, height);
    curvePath.closeSubPath();

    levelPath.clear();
    // Spans the full width, not rightX, so the knee never shortens the level line.
    levelPath.startNewSubPath(width, levelY);
    levelPath.lineTo(0.0f, levelY);
    repaint();
}
