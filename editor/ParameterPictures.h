#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// Display-only pictures of reverb parameters, drawn inside the background's
// wells. They read no parameter and take no mouse input: the editor pushes
// every value in through the setters, which store it, recompute what depends
// on it and repaint. resized only records the new size, which the shapes
// take at the next value setter (the comb's paint uses the new height at
// once). Colours are 32-bit ARGB (alpha in the top byte). Message thread
// only.

// A comb of vertical lines falling off from left to right: the number of
// lines follows a density, their horizontal spread a size.
class kGUIEarlyDiffusions final : public juce::Component
{
public:
    kGUIEarlyDiffusions();
    ~kGUIEarlyDiffusions() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void setLineColour(std::uint32_t argb);
    // Spread = the stored width times the size value 0..1.
    void setLength(double sizeValue);
    // 20 * value + 3 lines, truncated toward zero.
    void setDensity(double densityValue);

private:
    int lineCount = 10;
    std::uint32_t lineColour = 0xffffff00;
    float spreadLength = 40.0f;
    float drawWidth = 94.0f;
    float drawHeight = 40.0f;
};

// A filled, outlined triangle whose sloping side leans further right as the
// decay grows. No background of its own.
class kGUILateDecay final : public juce::Component
{
public:
    kGUILateDecay();
    ~kGUILateDecay() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void setColours(std::uint32_t fillArgb, std::uint32_t outlineArgb);
    // Rebuilds the triangle at the stored size.
    void setDecay(double decayValue);

private:
    float decay = 0.0f;
    float drawWidth = 96.0f;
    float drawHeight = 44.0f;
    std::uint32_t fillColour = 0xaa0000ff;
    std::uint32_t outlineColour = 0xaaffff00;
    juce::Path trianglePath;
};

// A filled box whose top-right corner bends into a curve (its knee), with a
// horizontal level line across it drawn from the bottom up. Draws nothing
// until it is told to show the curve.
class kGUILimiterLPF final : public juce::Component
{
public:
    kGUILimiterLPF();
    ~kGUILimiterLPF() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Neither of these rebuilds the paths.
    void setColours(std::uint32_t curveFillArgb, std::uint32_t curveOutlineArgb,
                    std::uint32_t levelArgb);
    void setThicknesses(float curveOutlineThickness, float levelLineThickness);

    // These rebuild the paths at the stored size.
    void setShowCurve(bool shouldShow);
    // 0 is a square corner; from 0.25 on the curve ends at the bottom and the
    // right edge moves left.
    void setKnee(double kneeValue);
    // The Dry-Wet value 0..1; the line stands at (1 - value) of the height.
    void setLevel(double dryWetValue);

private:
    void rebuildPaths();

    // The editor sets the outline colour and both thicknesses before the
    // first paint; they start as it sets them (an invisible outline, a
    // 1-pixel level line), so the picture is defined even before then.
    std::uint32_t curveFillColour = 0xffffff00;
    std::uint32_t curveOutlineColour = 0xffffff00;
    std::uint32_t levelColour = 0xff00ffff;
    float levelY = 0.0f;
    float kneeY = 0.0f;
    float kneeShift = 0.0f;
    float level = 1.0f;
    float knee = 0.0f;
    bool showCurve = false;
    float drawWidth = 150.0f;
    float drawHeight = 61.0f;
    float curveThickness = 0.0f;
    float levelThickness = 1.0f;
    juce::Path curvePath;
    juce::Path levelPath;
};
