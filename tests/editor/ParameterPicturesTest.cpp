#include "editor/ParameterPictures.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using editortest::argbAt;
using editortest::paintToImage;

constexpr std::uint32_t transparent = 0x00000000;
constexpr std::uint32_t red = 0xffff0000;
constexpr std::uint32_t green = 0xff00ff00;
constexpr std::uint32_t blue = 0xff0000ff;
constexpr std::uint32_t white = 0xffffffff;

// Coverage of a pixel painted in an opaque colour over a transparent image.
double coverageAt(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getAlpha() / 255.0;
}

double columnCoverage(const juce::Image& image, int x)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        sum += coverageAt(image, x, y);
    return sum;
}

double rowCoverage(const juce::Image& image, int y)
{
    double sum = 0.0;
    for (int x = 0; x < image.getWidth(); ++x)
        sum += coverageAt(image, x, y);
    return sum;
}

double totalCoverage(const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        sum += rowCoverage(image, y);
    return sum;
}

bool allTransparent(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}

int countOf(const juce::Image& image, std::uint32_t argb)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (argbAt(image, x, y) == argb)
                ++count;
    return count;
}

// JUCE's rasteriser keeps a path edge that lies exactly on the clip's right
// edge 1/256 pixel inside it, so the last column of a filled or stroked
// shape that reaches the right edge holds 254 of 255, and translucent
// colours lose a step when premultiplied: colours of path pixels are
// compared to within 2 per channel.
bool nearlyColour(juce::Colour actual, std::uint32_t expectedArgb)
{
    const juce::Colour expected(expectedArgb);
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    return near(actual.getAlpha(), expected.getAlpha()) &&
           near(actual.getRed(), expected.getRed()) &&
           near(actual.getGreen(), expected.getGreen()) &&
           near(actual.getBlue(), expected.getBlue());
}

constexpr double nearlyFull = 253.0 / 255.0;

// ---------------------------------------------------------------------------
// The comb

struct CombLine
{
    int x;
    float top;
};

// A vertical line from a fractional top antialiases its first pixel: its
// coverage is the 8-bit alpha of the part below the top, so a column's
// summed coverage matches the line's length to within two alpha steps.
constexpr double lineLengthTolerance = 2.0 / 255.0;

// Every column of the picture: the listed ones carry a line from its top
// down to the bottom edge (first painted row = the row holding the top),
// all others are empty.
void expectLines(kGUIEarlyDiffusions& comb, const std::vector<CombLine>& lines)
{
    const auto image = paintToImage(comb);
    const int height = image.getHeight();
    for (int x = 0; x < image.getWidth(); ++x)
    {
        SCOPED_TRACE("column " + std::to_string(x));
        const CombLine* line = nullptr;
        for (const auto& candidate : lines)
            if (candidate.x == x)
                line = &candidate;
        if (line == nullptr)
        {
            EXPECT_EQ(columnCoverage(image, x), 0.0);
            continue;
        }
        EXPECT_NEAR(columnCoverage(image, x), height - line->top, lineLengthTolerance);
        const int firstRow = static_cast<int>(std::floor(line->top));
        if (firstRow > 0)
        {
            EXPECT_EQ(coverageAt(image, x, firstRow - 1), 0.0);
        }
        EXPECT_GT(coverageAt(image, x, firstRow), 0.0);
        EXPECT_EQ(coverageAt(image, x, height - 1), 1.0);
    }
}

std::vector<int> paintedColumns(kGUIEarlyDiffusions& comb)
{
    const auto image = paintToImage(comb);
    std::vector<int> columns;
    for (int x = 0; x < image.getWidth(); ++x)
        if (columnCoverage(image, x) > 0.0)
            columns.push_back(x);
    return columns;
}

// A comb as the editor sizes it, in an opaque colour.
void editorComb(kGUIEarlyDiffusions& comb, double size, double density)
{
    comb.setSize(110, 55);
    comb.setLineColour(white);
    comb.setLength(size);
    comb.setDensity(density);
}

TEST(EarlyDiffusions, AfterConstructionDrawsTenYellowLinesOverFortyPixels)
{
    kGUIEarlyDiffusions comb;
    EXPECT_EQ(comb.getWidth(), 94);
    EXPECT_EQ(comb.getHeight(), 40);
    EXPECT_EQ(comb.getName(), juce::String());

    std::vector<CombLine> lines;
    for (int i = 0; i < 10; ++i)
        lines.push_back({4 * i, 4.0f * static_cast<float>(i)});
    expectLines(comb, lines);
    EXPECT_EQ(argbAt(paintToImage(comb), 0, 39), 0xffffff00u);
}

TEST(EarlyDiffusions, LinesFallOffAlongTheSpread)
{
    struct Case
    {
        const char* name;
        double size;
        double density;
        std::vector<CombLine> lines;
    };
    const std::vector<Case> cases = {
        {"size 1, density 0: three lines",
         1.0,
         0.0,
         {{0, 0.0f}, {36, 55.0f / 3}, {73, 110.0f / 3}}},
        {"size 0.5, density 0.35: ten lines",
         0.5,
         0.35,
         {{0, 0.0f},
          {5, 5.5f},
          {11, 11.0f},
          {16, 16.5f},
          {22, 22.0f},
          {27, 27.5f},
          {33, 33.0f},
          {38, 38.5f},
          {44, 44.0f},
          {49, 49.5f}}},
        // 20 * -0.1 + 3 = 1: one line over the full height.
        {"density -0.1: one line", 1.0, -0.1, {{0, 0.0f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kGUIEarlyDiffusions comb;
        editorComb(comb, c.size, c.density);
        expectLines(comb, c.lines);
    }
}

TEST(EarlyDiffusions, DensityGivesTwentyTimesItPlusThreeLinesTruncated)
{
    const struct
    {
        double density;
        int lines;
    } cases[] = {{0.0, 3}, {0.5, 13}, {0.95, 22}, {0.999, 22}, {1.0, 23}, {-0.12, 0}, {-1.0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("density " + std::to_string(c.density));
        kGUIEarlyDiffusions comb;
        // At full size every line of up to 23 has a column of its own.
        editorComb(comb, 1.0, c.density);
        EXPECT_EQ(paintedColumns(comb).size(), static_cast<std::size_t>(c.lines));
    }
}

TEST(EarlyDiffusions, SizeZeroOrLessDrawsNothingWhateverTheDensity)
{
    for (const double size : {0.0, -0.5})
        for (const double density : {0.0, 0.35, 1.0})
        {
            SCOPED_TRACE("size " + std::to_string(size) + " density " + std::to_string(density));
            kGUIEarlyDiffusions comb;
            editorComb(comb, size, density);
            EXPECT_TRUE(allTransparent(paintToImage(comb)));
        }
}

TEST(EarlyDiffusions, LengthUsesTheWidthStoredWhenItIsSet)
{
    kGUIEarlyDiffusions comb;
    comb.setLineColour(white);
    comb.setLength(1.0); // spread 94, the width after construction
    comb.setDensity(0.0);
    comb.setSize(110, 55);
    // The old spread with the new height: 94 / 3 = 31.33, 62.67.
    expectLines(comb, {{0, 0.0f}, {31, 55.0f / 3}, {62, 110.0f / 3}});

    comb.setLength(1.0);
    expectLines(comb, {{0, 0.0f}, {36, 55.0f / 3}, {73, 110.0f / 3}});

    // A new height shows at once; the spread keeps its pixels.
    comb.setSize(110, 30);
    expectLines(comb, {{0, 0.0f}, {36, 10.0f}, {73, 20.0f}});
}

TEST(EarlyDiffusions, LinesTakeTheLineColour)
{
    kGUIEarlyDiffusions comb;
    editorComb(comb, 1.0, 0.0);
    comb.setLineColour(0xff123456);
    const auto image = paintToImage(comb);
    EXPECT_EQ(argbAt(image, 36, 54), 0xff123456u);
    EXPECT_EQ(argbAt(image, 1, 54), transparent);
}

// ---------------------------------------------------------------------------
// The triangle

// Only the fill shows: the triangle's width on each pixel row can then be
// read as the row's summed coverage.
void fillOnly(kGUILateDecay& triangle)
{
    triangle.setColours(white, transparent);
}

// The triangle (16, 0), (cornerX, H), (0, H) on a row of pixels: its width
// integrated over the row's height, the part beyond the right edge cut off.
double triangleRowArea(int row, float cornerX, int width, int height)
{
    constexpr int samples = 1000;
    double area = 0.0;
    for (int i = 0; i < samples; ++i)
    {
        const double y = row + (i + 0.5) / samples;
        const double left = 16.0 * (1.0 - y / height);
        const double right = 16.0 + (cornerX - 16.0) * y / height;
        area += std::max(0.0, std::min(right, static_cast<double>(width)) - left);
    }
    return area / samples;
}

// JUCE rasterises in 1/256 pixel and stores 8-bit coverage, so each of the
// two edge pixels of a row may be off by a few 255ths: a tenth of a pixel is
// ample and still tells a corner half a pixel off (a quarter pixel on the
// bottom row).
constexpr double rowWidthTolerance = 0.1;

void expectTriangleCorner(kGUILateDecay& triangle, float cornerX)
{
    const auto image = paintToImage(triangle);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        SCOPED_TRACE("row " + std::to_string(y));
        EXPECT_NEAR(rowCoverage(image, y),
                    triangleRowArea(y, cornerX, image.getWidth(), image.getHeight()),
                    rowWidthTolerance);
    }
}

// What the triangle with the given corner looks like, drawn here as the
// picture should draw it: filled, then outlined 2 pixels wide.
juce::Image referenceTriangle(int width, int height, float cornerX, std::uint32_t fill,
                              std::uint32_t outline)
{
    juce::Path triangle;
    triangle.addTriangle(16.0f, 0.0f, cornerX, static_cast<float>(height), 0.0f,
                         static_cast<float>(height));
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    g.setColour(juce::Colour(fill));
    g.fillPath(triangle);
    g.setColour(juce::Colour(outline));
    g.strokePath(triangle, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered,
                                                juce::PathStrokeType::butt));
    return image;
}

TEST(LateDecay, TheCornerMovesWithTheDecay)
{
    const struct
    {
        double decay;
        float cornerX;
    } cases[] = {
        {0.0, 16.0f},  // a right-angled sliver, 16 pixels wide at the bottom
        {0.5, 63.0f},  // (110 - 16) * 0.5 + 16
        {1.0, 110.0f}, // the slope reaches the bottom-right corner
        {1.5, 157.0f}, // beyond the right edge, clipped
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("decay " + std::to_string(c.decay));
        kGUILateDecay triangle;
        triangle.setSize(110, 55);
        fillOnly(triangle);
        triangle.setDecay(c.decay);
        expectTriangleCorner(triangle, c.cornerX);

        triangle.setColours(red, blue);
        EXPECT_TRUE(editortest::samePixels(paintToImage(triangle),
                                           referenceTriangle(110, 55, c.cornerX, red, blue)));
    }
}

TEST(LateDecay, AfterConstructionIsTheSliverOfDecayZeroInItsColours)
{
    kGUILateDecay triangle;
    EXPECT_EQ(triangle.getWidth(), 96);
    EXPECT_EQ(triangle.getHeight(), 44);
    EXPECT_EQ(triangle.getName(), juce::String());

    const auto image = paintToImage(triangle);
    EXPECT_TRUE(
        editortest::samePixels(image, referenceTriangle(96, 44, 16.0f, 0xaa0000ff, 0xaaffff00)));
    // Inside, away from the outline: the translucent blue fill alone.
    EXPECT_TRUE(nearlyColour(image.getPixelAt(12, 35), 0xaa0000ff));

    fillOnly(triangle);
    expectTriangleCorner(triangle, 16.0f);
}

TEST(LateDecay, IsFilledThenOutlinedTwoPixelsWide)
{
    kGUILateDecay triangle;
    triangle.setSize(110, 55);
    triangle.setColours(red, blue);
    triangle.setDecay(0.5);
    const auto image = paintToImage(triangle);
    // The outline, centred on the bottom edge, covers the bottom row on top
    // of the fill; centred on the left side (x 7.1 at y 30.5) it covers
    // column 7 of row 30.
    EXPECT_EQ(argbAt(image, 30, 54), blue);
    EXPECT_EQ(argbAt(image, 7, 30), blue);
    // Further in, only the fill.
    EXPECT_EQ(argbAt(image, 30, 52), red);
    EXPECT_EQ(argbAt(image, 10, 30), red);
    EXPECT_EQ(argbAt(image, 38, 30), red);
    // Outside the sides (x 7.1 and 42.1 at y 30.5) and their outline, nothing:
    // the picture has no background of its own.
    EXPECT_EQ(argbAt(image, 4, 30), transparent);
    EXPECT_EQ(argbAt(image, 46, 30), transparent);
    EXPECT_EQ(argbAt(image, 100, 5), transparent);
}

TEST(LateDecay, ANewSizeTakesEffectAtTheNextDecay)
{
    kGUILateDecay triangle;
    fillOnly(triangle);
    triangle.setSize(110, 55);
    // Still the sliver of 96 x 44: nothing below row 44.
    auto image = paintToImage(triangle);
    EXPECT_NEAR(rowCoverage(image, 20), triangleRowArea(20, 16.0f, 96, 44), rowWidthTolerance);
    EXPECT_EQ(rowCoverage(image, 50), 0.0);

    // New colours keep the old shape.
    triangle.setColours(red, transparent);
    image = paintToImage(triangle);
    EXPECT_EQ(argbAt(image, 14, 40), red);
    EXPECT_EQ(rowCoverage(image, 50), 0.0);

    fillOnly(triangle);
    triangle.setDecay(0.5);
    expectTriangleCorner(triangle, 63.0f);
}

// ---------------------------------------------------------------------------
// The curve box

// The box as the editor sizes it; opaque red fill, no outline and a blue
// level line one pixel thick.
void editorBox(kGUILimiterLPF& box, double knee, double dryWet)
{
    box.setSize(78, 55);
    box.setShowCurve(true);
    box.setColours(red, green, blue);
    box.setKnee(knee);
    box.setThicknesses(0.0f, 1.0f);
    box.setLevel(dryWet);
}

TEST(LimiterLPF, KneeZeroIsTheFullRectangleWithTheLevelLineAcrossIt)
{
    kGUILimiterLPF box;
    editorBox(box, 0.0, 0.5);
    const auto image = paintToImage(box);
    // The 1-pixel line centred at y 27.5 covers exactly row 27, edge to edge;
    // every other pixel is the fill.
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 78; ++x)
            ASSERT_TRUE(nearlyColour(image.getPixelAt(x, y), y == 27 ? blue : red))
                << x << ", " << y << ": " << image.getPixelAt(x, y).toDisplayString(true);
}

// What the box with the given right edge and knee height looks like, drawn
// here as the picture should draw it (fill only).
juce::Image referenceBox(float rightX, float kneeY, std::uint32_t fill)
{
    juce::Path box;
    box.startNewSubPath(0.0f, 55.0f);
    box.lineTo(0.0f, 0.0f);
    box.quadraticTo(rightX, 0.0f, rightX, kneeY);
    box.lineTo(rightX, 55.0f);
    box.closeSubPath();
    juce::Image image(juce::Image::ARGB, 78, 55, true);
    juce::Graphics g(image);
    g.setColour(juce::Colour(fill));
    g.fillPath(box);
    return image;
}

// The box's area, for the right edge at R and the curve meeting it at k, is
// R * H - R * k / 6: the quadratic curve cuts off a third of the triangle
// between its end points and its control point. JUCE flattens curves into
// chords that lie inside them, which loses up to about 6 square pixels on
// these boxes; straight edges lose no more than the right-edge 256ths.
constexpr double areaTolerance = 8.0;

TEST(LimiterLPF, TheKneeBendsTheCornerAndThenMovesTheRightEdge)
{
    const struct
    {
        double knee;
        float rightX;
        float kneeY;
    } cases[] = {
        {0.0, 78.0f, 0.0f},    // square corner
        {0.125, 78.0f, 27.5f}, // 4 * K * H
        {0.25, 78.0f, 55.0f},  // the curve ends in the bottom-right corner
        {0.5, 72.25f, 55.0f},  // 78 + (78 - 55) * (0.25 - 0.5)
        {1.0, 60.75f, 55.0f},  // 78 + (78 - 55) * (0.25 - 1.0)
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("knee " + std::to_string(c.knee));
        kGUILimiterLPF box;
        editorBox(box, c.knee, 0.5);
        box.setColours(white, white, transparent);
        const auto image = paintToImage(box);
        EXPECT_TRUE(editortest::samePixels(image, referenceBox(c.rightX, c.kneeY, white)));

        EXPECT_NEAR(totalCoverage(image), c.rightX * 55.0 - c.rightX * c.kneeY / 6.0,
                    areaTolerance);
        // The right edge: the last painted column is the one holding it.
        const int edgeColumn = std::min(static_cast<int>(std::ceil(c.rightX)) - 1, 77);
        EXPECT_GT(columnCoverage(image, edgeColumn), 0.0);
        if (edgeColumn < 77)
        {
            EXPECT_EQ(columnCoverage(image, edgeColumn + 1), 0.0);
        }
        // The left edge is straight and full (a curve's first chord takes a
        // little of the top-left pixel, the closing edge of the bottom-left).
        for (int y = 1; y < 54; ++y)
            EXPECT_EQ(coverageAt(image, 0, y), 1.0) << y;
    }
}

TEST(LimiterLPF, AQuarterKneeMeetsTheRightEdgeHalfWayDown)
{
    kGUILimiterLPF box;
    editorBox(box, 0.125, 0.5);
    box.setColours(white, white, transparent);
    const auto image = paintToImage(box);
    // Below y 27.5 the right edge is straight: the last column is full.
    for (int y = 28; y < 55; ++y)
        EXPECT_GE(coverageAt(image, 77, y), nearlyFull) << y;
    // Above it the curve turns away from the edge: x 77.3 at y 22.5, 73.1 at
    // y 15.5.
    EXPECT_LT(coverageAt(image, 77, 22), 0.5);
    EXPECT_EQ(coverageAt(image, 77, 15), 0.0);
}

TEST(LimiterLPF, TheLevelLineStandsAtOneMinusTheDryWetValueOfTheHeight)
{
    const struct
    {
        double dryWet;
        int fullRow; // the row the 1-pixel line covers fully, or -1
        int halfRow; // a row it covers half, or -1
    } cases[] = {
        {0.5, 27, -1},  // y 27.5
        {0.0, -1, 54},  // y 55, the bottom edge: half of it shows
        {1.0, -1, 0},   // y 0, the top edge
        {-0.5, -1, -1}, // below the picture: not seen
        {1.5, -1, -1},  // above it
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("dry-wet " + std::to_string(c.dryWet));
        kGUILimiterLPF box;
        editorBox(box, 0.0, c.dryWet);
        box.setColours(transparent, transparent, white);
        const auto image = paintToImage(box);
        for (int y = 0; y < 55; ++y)
        {
            const double expected = y == c.fullRow ? 78.0 : y == c.halfRow ? 39.0 : 0.0;
            // Half-covered pixels hold about 127 of 255, and the last column
            // loses its 256th: within a third of a pixel over the row.
            EXPECT_NEAR(rowCoverage(image, y), expected, 78 * 1.0 / 255.0) << y;
        }
    }
}

TEST(LimiterLPF, TheSquareEndedLevelLineReachesHalfAPixelBeyondBothSides)
{
    kGUILimiterLPF box;
    editorBox(box, 0.0, 0.5);
    box.setColours(transparent, transparent, white);

    // Painted straight into a larger image, without the component's clip.
    juce::Image image(juce::Image::ARGB, 80, 57, true);
    {
        juce::Graphics g(image);
        g.setOrigin({1, 1});
        box.paint(g);
    }
    // The end pixels are half covered, to within two 8-bit steps.
    EXPECT_NEAR(coverageAt(image, 0, 28), 0.5, 2.0 / 255.0);
    EXPECT_NEAR(coverageAt(image, 79, 28), 0.5, 2.0 / 255.0);
    for (int x = 1; x < 79; ++x)
        EXPECT_EQ(coverageAt(image, x, 28), 1.0) << x;
    EXPECT_NEAR(totalCoverage(image), 79.0, 4.0 / 255.0);

    // Through the component, the same line ends at its edges.
    const auto clipped = paintToImage(box);
    EXPECT_EQ(coverageAt(clipped, 0, 27), 1.0);
    EXPECT_GE(coverageAt(clipped, 77, 27), nearlyFull);
    EXPECT_NEAR(totalCoverage(clipped), 78.0, 2.0 / 255.0);
}

TEST(LimiterLPF, OutlineOfThicknessZeroIsInvisible)
{
    const struct
    {
        float thickness;
        bool visible;
    } cases[] = {{0.0f, false}, {-1.0f, false}, {2.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("thickness " + std::to_string(c.thickness));
        kGUILimiterLPF box;
        editorBox(box, 0.0, 2.0); // level line out of sight
        box.setThicknesses(c.thickness, 1.0f);
        const auto image = paintToImage(box);
        // Centred on the left edge, a 2-pixel outline covers column 0.
        EXPECT_EQ(argbAt(image, 0, 30), c.visible ? green : red);
        EXPECT_EQ(countOf(image, green) > 0, c.visible);
        EXPECT_EQ(argbAt(image, 30, 30), red);
    }
}

TEST(LimiterLPF, WithoutShowCurveDrawsNothingAtAll)
{
    kGUILimiterLPF box;
    editorBox(box, 0.125, 0.5);
    box.setThicknesses(2.0f, 3.0f);
    box.setShowCurve(false);
    EXPECT_TRUE(allTransparent(paintToImage(box)));

    kGUILimiterLPF fresh;
    EXPECT_EQ(fresh.getWidth(), 150);
    EXPECT_EQ(fresh.getHeight(), 61);
    EXPECT_EQ(fresh.getName(), juce::String());
    EXPECT_TRUE(allTransparent(paintToImage(fresh)));
}

TEST(LimiterLPF, AfterConstructionShowsAYellowBoxWithTheCyanLineOnItsBottomEdge)
{
    kGUILimiterLPF box;
    box.setShowCurve(true);
    const auto image = paintToImage(box);
    // Level 1 puts the line at y 61, half in the bottom row; knee 0 and no
    // outline leave the rest the plain fill.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_TRUE(nearlyColour(image.getPixelAt(x, y), 0xffffff00)) << x << ", " << y;
    // Half cyan over yellow.
    for (const int x : {0, 75, 149})
        EXPECT_TRUE(nearlyColour(image.getPixelAt(x, 60), 0xff80ff80))
            << x << ": " << image.getPixelAt(x, 60).toDisplayString(true);
}

TEST(LimiterLPF, OnlyTheShapeSettersFollowASizeChange)
{
    struct Case
    {
        const char* name;
        std::function<void(kGUILimiterLPF&)> setter;
        bool rebuilds;
    };
    const std::vector<Case> cases = {
        {"setColours", [](kGUILimiterLPF& b) { b.setColours(red, green, blue); }, false},
        {"setThicknesses", [](kGUILimiterLPF& b) { b.setThicknesses(0.0f, 1.0f); }, false},
        {"setLevel", [](kGUILimiterLPF& b) { b.setLevel(0.5); }, true},
        {"setKnee", [](kGUILimiterLPF& b) { b.setKnee(0.0); }, true},
        {"setShowCurve", [](kGUILimiterLPF& b) { b.setShowCurve(true); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kGUILimiterLPF box;
        editorBox(box, 0.0, 0.5);
        box.setSize(100, 45);
        c.setter(box);
        const auto image = paintToImage(box);
        if (c.rebuilds)
        {
            // 100 x 45, the line at y 22.5.
            EXPECT_TRUE(nearlyColour(image.getPixelAt(99, 44), red));
            EXPECT_TRUE(nearlyColour(image.getPixelAt(99, 22), blue));
            EXPECT_EQ(argbAt(image, 50, 27), red);
        }
        else
        {
            // Still 78 x 55 with the line at y 27.5, its square end half a
            // pixel beyond x 78.
            EXPECT_EQ(argbAt(image, 76, 44), red);
            EXPECT_TRUE(nearlyColour(image.getPixelAt(77, 44), red));
            EXPECT_EQ(argbAt(image, 78, 44), transparent);
            EXPECT_EQ(argbAt(image, 50, 27), blue);
            EXPECT_NEAR(coverageAt(image, 78, 27), 0.5, 2.0 / 255.0);
            EXPECT_EQ(argbAt(image, 50, 22), red);
        }
    }
}

TEST(LimiterLPF, ColoursAndThicknessesShowAtTheNextPaint)
{
    kGUILimiterLPF box;
    editorBox(box, 0.0, 0.5);
    box.setColours(blue, red, green);
    box.setThicknesses(2.0f, 3.0f);
    const auto image = paintToImage(box);
    EXPECT_EQ(argbAt(image, 40, 10), blue);  // fill
    EXPECT_EQ(argbAt(image, 0, 10), red);    // 2-pixel outline over column 0
    EXPECT_EQ(argbAt(image, 40, 26), green); // 3-pixel line over rows 26..28
    EXPECT_EQ(argbAt(image, 40, 28), green);
    EXPECT_EQ(argbAt(image, 40, 29), blue);
}

// ---------------------------------------------------------------------------
// Repaints

// A window that counts its own paints: a picture's repaint request marks
// its area dirty in this window, which paints it (and beneath it) when JUCE
// delivers the request.
class CountingWindow final : public juce::Component
{
public:
    explicit CountingWindow(juce::Component& picture)
    {
        setOpaque(true);
        setSize(200, 100);
        addAndMakeVisible(picture);
        picture.setTopLeftPosition(10, 10);
        addToDesktop(0);
        setVisible(true);
    }
    ~CountingWindow() override { removeFromDesktop(); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::black);
        ++paints;
    }

    // Lets the first paints through, then counts afresh.
    void settle()
    {
        waitForPaint();
        editortest::pumpMessages(100);
        paints = 0;
    }

    // Delivers messages until a paint arrives, for at most about two
    // seconds: how soon the window system asks for it is not ours to test.
    void waitForPaint()
    {
        for (int i = 0; i < 40 && paints == 0; ++i)
            editortest::pumpMessages(50);
    }

    int paints = 0;
};

struct RepaintCase
{
    const char* name;
    std::function<std::unique_ptr<juce::Component>()> make;
    std::function<void(juce::Component&)> setter;
};

template <typename Picture>
RepaintCase repaintCase(const char* name, std::function<void(Picture&)> setter)
{
    return {name, [] { return std::make_unique<Picture>(); },
            [setter](juce::Component& c) { setter(dynamic_cast<Picture&>(c)); }};
}

TEST(ParameterPictures, EverySetterAsksForARepaint)
{
    using Comb = kGUIEarlyDiffusions;
    using Triangle = kGUILateDecay;
    using Box = kGUILimiterLPF;
    const std::vector<RepaintCase> cases = {
        repaintCase<Comb>("setLineColour", [](Comb& p) { p.setLineColour(red); }),
        repaintCase<Comb>("setLength", [](Comb& p) { p.setLength(0.5); }),
        repaintCase<Comb>("setDensity", [](Comb& p) { p.setDensity(0.5); }),
        repaintCase<Triangle>("setColours (triangle)",
                              [](Triangle& p) { p.setColours(red, blue); }),
        repaintCase<Triangle>("setDecay", [](Triangle& p) { p.setDecay(0.5); }),
        repaintCase<Box>("setColours (box)", [](Box& p) { p.setColours(red, green, blue); }),
        repaintCase<Box>("setThicknesses", [](Box& p) { p.setThicknesses(1.0f, 2.0f); }),
        repaintCase<Box>("setShowCurve", [](Box& p) { p.setShowCurve(true); }),
        repaintCase<Box>("setKnee", [](Box& p) { p.setKnee(0.3); }),
        repaintCase<Box>("setLevel", [](Box& p) { p.setLevel(0.3); }),
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto picture = c.make();
        CountingWindow window(*picture);
        window.settle();
        ASSERT_EQ(window.paints, 0);
        c.setter(*picture);
        window.waitForPaint();
        EXPECT_GT(window.paints, 0);
    }
}
} // namespace
