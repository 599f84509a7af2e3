/*
 * Draws each switch as one transparent image with its off state above its on state. The helpers
 * take the first row of a half as top and count their rows from there. The input switch's off
 * state is simply an upper half left undrawn.
 */
#include "editor/artwork/SwitchArt.h"

#include "editor/artwork/ArtText.h"
#include "editor/artwork/Palette.h"

namespace artwork
{
namespace
{
using palette::colour;

void drawBracketPair(juce::Graphics& g, int top)
{
    constexpr int height = 13; // rows 3..15
    g.setColour(colour(palette::switchBracket));
    for (const int x : {3, 18})
        g.fillRect(x, top + 3, 1, height);
    for (const int row : {3, 3 + height - 1})
    {
        g.fillRect(3, top + row, 3, 1);
        g.fillRect(16, top + row, 3, 1);
    }
}

void drawPowerWord(juce::Graphics& g, int top, juce::Colour ink)
{
    // Capitals on rows 6..12 of the half, centred on the box's columns 3..40.
    const auto font = fontWithCapHeight("Arial", juce::Font::bold, 7.0f);
    g.setColour(ink);
    // 22 is the middle of x 3..41, and row 12 ends at y 13, where the baseline goes.
    drawTextCentred(g, textOutline("Power", font, 0.04f), 22.0f, static_cast<float>(top + 13));
}
} // namespace

juce::Image drawInputSwitch()
{
    constexpr int width = 22;
    constexpr int half = 19;
    juce::Image image(juce::Image::ARGB, width, 2 * half, true);
    juce::Graphics g(image);
    drawBracketPair(g, half);
    return image;
}

juce::Image drawStereoSwitch()
{
    constexpr int width = 10;
    constexpr int half = 10;
    juce::Image image(juce::Image::ARGB, width, 2 * half, true);
    juce::Graphics g(image);
    for (const int top : {0, half})
    {
        g.setColour(colour(palette::stereoOutline));
        g.drawRect(1, top + 1, 8, 8, 1);
    }
    g.setColour(colour(palette::stereoLit));
    // Lies just within the outline, on columns 2..7 and rows 12..17 of the image.
    g.fillRect(2, half + 2, 6, 6);
    return image;
}

juce::Image drawPowerSwitch()
{
    constexpr int width = 44;
    constexpr int half = 19;
    juce::Image image(juce::Image::ARGB, width, 2 * half, true);
    juce::Graphics g(image);

    {
        // The clip has to end with this block: the on half lies wholly outside it and would not
        // appear.
        const juce::Graphics::ScopedSaveState offHalf(g);
        g.reduceClipRegion(0, 0, width, half);
        drawPowerWord(g, 0, colour(palette::powerOffText));
    }

    // With the image placed at 30, 17 the box covers x 33..70 and y 21..31, one pixel inside
    // layout::powerFrame on each side.
    const juce::Rectangle<int> box(3, half + 4, 38, 11); // columns 3..40, rows 4..14
    g.setColour(colour(palette::powerBox));
    g.fillRect(box);
    g.setColour(colour(palette::powerBoxOutline));
    g.drawRect(box, 1);
    drawPowerWord(g, half, colour(palette::powerOnText));
    return image;
}
} // namespace artwork
