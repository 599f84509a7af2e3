/*
 * Draws the same head 65 times into one tall transparent image, a little further right in each
 * frame. The loop works out the centre and the helper fills the shape faintly, then strokes its
 * contour over it. Both use one grey at different alphas, and the last step relies on that: it
 * gives the whole strip a single colour once drawing has ended.
 */
#include "editor/artwork/ListenerStripArt.h"

#include "editor/artwork/Palette.h"
#include "editor/artwork/PngFiles.h"

namespace artwork
{
namespace
{
constexpr int frameWidth = 121;
constexpr int frameHeight = 61;
constexpr int lastFrame = 64;
constexpr float firstCentre = 12.0f;
constexpr float travel = 95.0f;

// Rows 22..38 of a frame: a ring 13 pixels across with an ear above and
// below (the listener faces the loudspeakers on the left).
constexpr float headTop = 22.0f;
constexpr float headBottom = 39.0f;
constexpr float stroke = 1.4f;
constexpr float ringRadius = 6.5f - stroke / 2.0f; // outer edge 13 pixels across
constexpr float earRadius = 2.4f;

void drawHead(juce::Graphics& g, juce::Point<float> centre)
{
    // Half the head's height less half the stroke and the ear's radius: 8.5 - 0.7 - 2.4 = 5.4, so
    // the ears' outer edges end exactly on headTop and headBottom.
    const float reach = (headBottom - headTop) / 2.0f - stroke / 2.0f - earRadius;
    const float earTop = centre.y - reach;
    const float earBottom = centre.y + reach;
    constexpr float quarter = juce::MathConstants<float>::halfPi;

    juce::Path outline;
    outline.addEllipse(centre.x - ringRadius, centre.y - ringRadius, 2.0f * ringRadius,
                       2.0f * ringRadius);
    // JUCE measures arc angles clockwise from the top, so this is the upper half circle and the
    // next the lower. Their ends lie 5.9 from the centre, within the ring's stroke (5.1 to 6.5),
    // and so join it.
    outline.addCentredArc(centre.x, earTop, earRadius, earRadius, 0.0f, -quarter, quarter, true);
    outline.addCentredArc(centre.x, earBottom, earRadius, earRadius, 0.0f, quarter, 3.0f * quarter,
                          true);

    juce::Path inside;
    inside.addEllipse(centre.x - ringRadius, centre.y - ringRadius, 2.0f * ringRadius,
                      2.0f * ringRadius);
    inside.addEllipse(centre.x - earRadius, earTop - earRadius, 2.0f * earRadius, 2.0f * earRadius);
    inside.addEllipse(centre.x - earRadius, earBottom - earRadius, 2.0f * earRadius,
                      2.0f * earRadius);

    const auto grey = palette::colour(palette::head);
    g.setColour(grey.withAlpha(palette::headFillAlpha));
    g.fillPath(inside);
    g.setColour(grey.withAlpha(palette::headOutlineAlpha));
    g.strokePath(outline, juce::PathStrokeType(stroke));
}
} // namespace

juce::Image drawListenerStrip()
{
    juce::Image image(juce::Image::ARGB, frameWidth, frameHeight * (lastFrame + 1), true);
    {
        juce::Graphics g(image);
        for (int k = 0; k <= lastFrame; ++k)
        {
            // Column c covers x c..c+1, so the head centred on column c has
            // its middle at c + 0.5.
            const float column = firstCentre + travel * static_cast<float>(k) / lastFrame;
            const float top = static_cast<float>(k * frameHeight);
            const juce::Point<float> centre(column + 0.5f, top + (headTop + headBottom) / 2.0f);

            // Gives the full clip back after each frame. A clip can only shrink, so without this
            // frame 1 would have nowhere left to draw.
            const juce::Graphics::ScopedSaveState frameOnly(g);
            g.reduceClipRegion(0, k * frameHeight, frameWidth, frameHeight);
            drawHead(g, centre);
        }
    }
    setStraightColour(image, palette::colour(palette::head));
    return image;
}
} // namespace artwork
