/*
 * Paints the panel's fixed picture into a new ARGB image and returns it, with positions taken from
 * layout and colours from palette. drawBackground works from back to front: the frame, then,
 * clipped to the panel's inside, the surface with its grid, the wells, and last the engraved
 * lines, letters, captions and symbols. The helpers here share only the Graphics context, and each
 * sets its own colours, so none depends on the colour left by another.
 */
#include "editor/artwork/BackgroundArt.h"

#include "editor/artwork/ArtText.h"
#include "editor/artwork/Layout.h"
#include "editor/artwork/Palette.h"
#include "editor/artwork/PanelFrame.h"

#include <array>
#include <string_view>

namespace artwork
{
namespace
{
using palette::colour;

void drawPanelSurface(juce::Graphics& g)
{
    const auto inside = panelInside();
    g.setColour(colour(palette::panel));
    g.fillRect(inside);

    // Lines start at the inside's own left and top edges and leave 2 by 2 squares of panel colour
    // between them. Crossings are filled twice, so a translucent line colour would show stronger
    // there.
    constexpr int gridStep = 3;
    g.setColour(colour(palette::gridLine));
    for (int x = inside.getX(); x < inside.getRight(); x += gridStep)
        g.fillRect(x, inside.getY(), 1, inside.getHeight());
    for (int y = inside.getY(); y < inside.getBottom(); y += gridStep)
        g.fillRect(inside.getX(), y, inside.getWidth(), 1);
}

void drawWell(juce::Graphics& g, juce::Rectangle<int> well)
{
    g.setColour(colour(palette::well));
    g.fillRect(well);
    // Recessed: shaded along the top and left, catching light bottom and right.
    g.setColour(colour(palette::wellShade));
    g.fillRect(well.getX(), well.getY(), well.getWidth(), 1);
    g.fillRect(well.getX(), well.getY(), 1, well.getHeight());
    g.setColour(colour(palette::wellLight));
    // The light lines start one pixel in, which leaves the bottom-left and top-right corner pixels
    // to the shade.
    g.fillRect(well.getX() + 1, well.getBottom() - 1, well.getWidth() - 1, 1);
    g.fillRect(well.getRight() - 1, well.getY() + 1, 1, well.getHeight() - 1);
}

void drawSeparators(juce::Graphics& g)
{
    // Both end rows belong to the line, hence the + 1.
    const int height = layout::separatorBottom - layout::separatorTop + 1;
    for (const int x : layout::separatorX)
    {
        // Each x is the dark column; the light one beside it makes the pair look like a groove.
        g.setColour(colour(palette::engraveDark));
        g.fillRect(x, layout::separatorTop, 1, height);
        g.setColour(colour(palette::engraveLight));
        g.fillRect(x + 1, layout::separatorTop, 1, height);
    }
}

// A letter drawn pixel by pixel: 'X' full, 'o' half covered, anything else
// empty.
template <std::size_t Rows>
void drawPixelLetter(juce::Graphics& g, int left, int top,
                     const std::array<std::string_view, Rows>& rows, juce::Colour ink)
{
    for (std::size_t row = 0; row < Rows; ++row)
        for (std::size_t column = 0; column < rows[row].size(); ++column)
        {
            const char cell = rows[row][column];
            // Skipped cells keep whatever was painted beneath them.
            if (cell != 'X' && cell != 'o')
                continue;
            g.setColour(cell == 'X' ? ink : ink.withMultipliedAlpha(0.5f));
            g.fillRect(left + static_cast<int>(column), top + static_cast<int>(row), 1, 1);
        }
}

void drawChannelLetters(juce::Graphics& g)
{
    constexpr std::array<std::string_view, 7> letterL{"XX..", "XX..", "XX..", "XX..",
                                                      "XX..", "XX..", "XXXX"};
    constexpr std::array<std::string_view, 7> letterR{"XXXo.", "XX.XX", "XX.XX", "XXXo.",
                                                      "XX.XX", "XX.XX", "XX.XX"};
    drawPixelLetter(g, 101, 23, letterL, colour(palette::channelRed));
    drawPixelLetter(g, 136, 23, letterR, colour(palette::channelRed));

    // The bracket joining them, under the stereo switch's square.
    g.setColour(colour(palette::symbol));
    // The letters end at row 29, so two rows stay clear above these legs. The bar below covers 37
    // pixels from 102, ending at 138 flush with the right leg.
    g.fillRect(102, 32, 1, 3);
    g.fillRect(138, 32, 1, 3);
    g.fillRect(102, 35, 37, 1);
}

void drawPowerFrame(juce::Graphics& g)
{
    const auto frame = layout::powerFrame;
    g.setColour(colour(palette::frame));
    g.drawRect(frame, 1);
    const int y = layout::topRowCentreY;
    // Both lines stop two clear pixels short of the frame; getRight is already one past its last
    // column.
    g.fillRect(24, y, frame.getX() - 2 - 24, 1);
    g.fillRect(frame.getRight() + 2, y, 6, 1);
}

juce::Font captionFont()
{
    return fontWithCapHeight("Arial", juce::Font::italic, layout::captionCapHeight);
}

void drawInputAndGain(juce::Graphics& g)
{
    const auto font = captionFont();
    g.setColour(colour(palette::caption));
    const auto input = textOutline("Input", font);
    // Subtracting the ink width aligns the word to the right, its ink ending 4 pixels before the
    // rule.
    drawTextFrom(g, input, layout::inputRuleLeft - 4.0f - input.getBounds().getWidth(),
                 layout::topCaptionBaseline);
    drawTextFrom(g, textOutline("Gain", font), layout::gainCaptionLeft, layout::topCaptionBaseline);

    const int width = layout::inputRuleRight - layout::inputRuleLeft + 1;
    g.setColour(colour(palette::engraveDark));
    g.fillRect(layout::inputRuleLeft, layout::topRowCentreY, width, 1);
    g.setColour(colour(palette::engraveLight));
    g.fillRect(layout::inputRuleLeft, layout::topRowCentreY + 1, width, 1);
}

void drawCaptions(juce::Graphics& g)
{
    const auto font = captionFont();
    g.setColour(colour(palette::caption));
    constexpr const char* upper[] = {"Early size", "Late size", "Listener Position"};
    constexpr const char* lower[] = {"Diffusion", "Decay", "Dry / Wet"};
    // The same index picks the well and its two captions, so both arrays need an entry for every
    // well.
    for (std::size_t i = 0; i < std::size(layout::wells); ++i)
    {
        const auto left = static_cast<float>(layout::wells[i].getX());
        drawTextFrom(g, textOutline(upper[i], font), left, layout::upperCaptionBaseline);
        drawTextFrom(g, textOutline(lower[i], font), left, layout::lowerCaptionBaseline);
    }
}

// A loudspeaker facing right: magnet, a pixel's gap, cone. Rows
// centreRow - 5 .. centreRow + 5.
void drawLoudspeaker(juce::Graphics& g, int left, int centreRow)
{
    g.setColour(colour(palette::symbol));
    g.fillRect(left, centreRow - 2, 3, 5);
    const auto x = static_cast<float>(left);
    const auto y = static_cast<float>(centreRow);
    juce::Path cone;
    cone.startNewSubPath(x + 4.0f, y - 2.0f);
    // Path coordinates are pixel edges, so the middle of centreRow lies at y + 0.5. The cone
    // reaches 5.5 to either side of it, from y - 5 to y + 6, matching the magnet's symmetry.
    cone.lineTo(x + 8.0f, y - 5.0f);
    cone.lineTo(x + 8.0f, y + 6.0f);
    cone.lineTo(x + 4.0f, y + 3.0f);
    cone.closeSubPath();
    g.fillPath(cone);
}

void drawListenerScene(juce::Graphics& g)
{
    const auto well = layout::wells[2];
    drawLoudspeaker(g, well.getX() + 3, well.getY() + 9);
    // getBottom is one past the last row, so 10 here mirrors 9 above: each loudspeaker keeps four
    // clear rows to its nearer edge.
    drawLoudspeaker(g, well.getX() + 3, well.getBottom() - 10);

    const int middleX = well.getX() + well.getWidth() / 2;  // 356
    const int centreY = well.getY() + well.getHeight() / 2; // 68
    g.setColour(colour(palette::symbol));
    // Four ticks reach 4 pixels inward from the middle of each side, over the well's shaded edges.
    g.fillRect(middleX, well.getY(), 1, 4);
    g.fillRect(middleX, well.getBottom() - 4, 1, 4);
    g.fillRect(well.getX(), centreY, 4, 1);
    g.fillRect(well.getRight() - 4, centreY, 4, 1);
}
} // namespace

juce::Image drawBackground()
{
    // The final true clears the image, so pixels that nothing paints stay transparent.
    juce::Image image(juce::Image::ARGB, layout::panelWidth, layout::panelHeight, true);
    juce::Graphics g(image);
    drawPanelFrame(g);

    // Must follow the frame, which would otherwise be clipped as well; from here on nothing can
    // paint over it.
    g.reduceClipRegion(panelInside());
    drawPanelSurface(g);
    // The wells come after the surface, whose grid would otherwise run across them.
    for (const auto& well : layout::wells)
        drawWell(g, well);
    drawSeparators(g);
    drawPowerFrame(g);
    drawChannelLetters(g);
    drawInputAndGain(g);
    drawCaptions(g);
    drawListenerScene(g);
    return image;
}
} // namespace artwork
