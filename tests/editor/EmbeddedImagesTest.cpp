// The committed artwork as the plug-in carries it: each array is one whole,
// sound PNG file of the format, size and arrangement the components draw it
// by, with transparent and opaque areas where the panel needs them.
#include "editor/images/EmbeddedImages.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

namespace
{
struct Embedded
{
    const char* name;
    const unsigned char* bytes;
    int size;
    int width;
    int height;
};

const Embedded images[] = {
    {"backgroundImage", backgroundImage, backgroundImageSize, 450, 223},
    {"listenerStripImage", listenerStripImage, listenerStripImageSize, 121, 65 * 61},
    {"infoOverlayImage", infoOverlayImage, infoOverlayImageSize, 450, 223},
    {"inputSwitchImage", inputSwitchImage, inputSwitchImageSize, 22, 2 * 19},
    {"stereoSwitchImage", stereoSwitchImage, stereoSwitchImageSize, 10, 2 * 10},
    {"powerSwitchImage", powerSwitchImage, powerSwitchImageSize, 44, 2 * 19},
};

std::uint32_t bigEndian(const unsigned char* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

juce::Image decode(const unsigned char* bytes, int size)
{
    juce::MemoryInputStream stream(bytes, static_cast<std::size_t>(size), false);
    return juce::PNGImageFormat().decodeImage(stream);
}

// A pixel as JUCE holds it, its colour multiplied by its alpha.
juce::PixelARGB premultipliedAt(const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData pixels(image, x, y, 1, 1);
    return *reinterpret_cast<const juce::PixelARGB*>(pixels.getPixelPointer(0, 0));
}

int alphaAt(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getAlpha();
}

// Calls the check for every pixel of the rectangle.
void forEachPixel(juce::Rectangle<int> area, const std::function<void(int, int)>& check)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            check(x, y);
}

// Pixels of the rectangle that are not fully transparent.
int visiblePixels(const juce::Image& image, juce::Rectangle<int> area)
{
    int visible = 0;
    forEachPixel(area, [&](int x, int y) { visible += alphaAt(image, x, y) != 0 ? 1 : 0; });
    return visible;
}

// One half of a switch image: 0 the off picture, 1 the on picture.
juce::Rectangle<int> half(const juce::Image& image, int which)
{
    const int height = image.getHeight() / 2;
    return {0, which * height, image.getWidth(), height};
}
} // namespace

TEST(EmbeddedImages, EachArrayHoldsOneWholePngFileOfItsSize)
{
    constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const auto& image : images)
    {
        SCOPED_TRACE(image.name);
        ASSERT_GT(image.size, 8 + 25 + 12);
        ASSERT_TRUE(std::equal(signature.begin(), signature.end(), image.bytes));

        // Walk the chunks: each one's checksum holds, IHDR comes first, and
        // IEND ends exactly where the array's byte count says.
        int offset = 8;
        bool first = true;
        bool ended = false;
        while (!ended && offset + 12 <= image.size)
        {
            const auto length = static_cast<int>(bigEndian(image.bytes + offset));
            ASSERT_LE(offset + 12 + length, image.size);
            const juce::String type(reinterpret_cast<const char*>(image.bytes + offset + 4), 4);
            const auto crc = crc32(0, image.bytes + offset + 4, static_cast<uInt>(4 + length));
            EXPECT_EQ(crc, bigEndian(image.bytes + offset + 8 + length)) << type;
            if (first)
            {
                EXPECT_EQ(type, "IHDR");
            }
            first = false;
            ended = type == "IEND";
            offset += 12 + length;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(offset, image.size);
    }
}

TEST(EmbeddedImages, HeaderSaysRgbaEightBitsNotInterlacedAtTheImagesSize)
{
    for (const auto& image : images)
    {
        SCOPED_TRACE(image.name);
        const unsigned char* ihdr = image.bytes + 16;
        EXPECT_EQ(bigEndian(ihdr), static_cast<std::uint32_t>(image.width));
        EXPECT_EQ(bigEndian(ihdr + 4), static_cast<std::uint32_t>(image.height));
        EXPECT_EQ(ihdr[8], 8);  // bits per channel
        EXPECT_EQ(ihdr[9], 6);  // red, green, blue and alpha
        EXPECT_EQ(ihdr[10], 0); // deflate
        EXPECT_EQ(ihdr[11], 0); // adaptive filtering
        EXPECT_EQ(ihdr[12], 0); // not interlaced
    }
}

TEST(EmbeddedImages, DecodeToTheirSizes)
{
    // The strip holds 65 frames of 121 x 61; each switch image is twice as
    // high as its switch (44 x 19, 22 x 19, 10 x 10), one half per state.
    for (const auto& image : images)
    {
        SCOPED_TRACE(image.name);
        const auto decoded = decode(image.bytes, image.size);
        ASSERT_TRUE(decoded.isValid());
        EXPECT_EQ(decoded.getWidth(), image.width);
        EXPECT_EQ(decoded.getHeight(), image.height);
        EXPECT_TRUE(decoded.hasAlphaChannel());
    }
}

TEST(EmbeddedImages, BackgroundAndOverlayAreOpaque)
{
    for (const auto* opaque : {&images[0], &images[2]}) // background, overlay
    {
        SCOPED_TRACE(opaque->name);
        const auto image = decode(opaque->bytes, opaque->size);
        int translucent = 0;
        forEachPixel(image.getBounds(),
                     [&](int x, int y) { translucent += alphaAt(image, x, y) != 255 ? 1 : 0; });
        EXPECT_EQ(translucent, 0);
    }
}

TEST(EmbeddedImages, OutsideThePanelTheOverlayIsTheBackground)
{
    // Showing the overlay changes the panel, x 20..427 and y 17..161, only.
    const auto background = decode(backgroundImage, backgroundImageSize);
    const auto overlay = decode(infoOverlayImage, infoOverlayImageSize);
    const juce::Rectangle<int> panel(20, 17, 408, 145);
    int differing = 0;
    int differingInside = 0;
    forEachPixel(background.getBounds(),
                 [&](int x, int y)
                 {
                     const bool same = background.getPixelAt(x, y) == overlay.getPixelAt(x, y);
                     (panel.contains(x, y) ? differingInside : differing) += same ? 0 : 1;
                 });
    EXPECT_EQ(differing, 0);
    EXPECT_GT(differingInside, panel.getWidth() * panel.getHeight() / 2); // a page of its own
}

TEST(EmbeddedImages, RedChannelLettersLieWhereTheInputSwitchesFrameThem)
{
    // L on x 101-104 and R on x 136-140, rows 23-29; nothing else on the
    // panel is red.
    const auto background = decode(backgroundImage, backgroundImageSize);
    const juce::Rectangle<int> panel(20, 17, 408, 145);
    const juce::Rectangle<int> letterL(101, 23, 4, 7);
    const juce::Rectangle<int> letterR(136, 23, 5, 7);
    juce::Rectangle<int> inkL;
    juce::Rectangle<int> inkR;
    int redElsewhere = 0;
    forEachPixel(panel,
                 [&](int x, int y)
                 {
                     const auto pixel = background.getPixelAt(x, y);
                     if (pixel.getRed() < pixel.getGreen() + 60)
                         return;
                     const juce::Rectangle<int> dot(x, y, 1, 1);
                     if (letterL.contains(x, y))
                         inkL = inkL.isEmpty() ? dot : inkL.getUnion(dot);
                     else if (letterR.contains(x, y))
                         inkR = inkR.isEmpty() ? dot : inkR.getUnion(dot);
                     else
                         ++redElsewhere;
                 });
    EXPECT_EQ(inkL, letterL);
    EXPECT_EQ(inkR, letterR);
    EXPECT_EQ(redElsewhere, 0);
}

TEST(EmbeddedImages, WellsAreDarkerThanThePanelAroundThem)
{
    // The pictures and the listener are drawn into the three wells of
    // 121 x 61; the gaps between them are panel.
    const auto background = decode(backgroundImage, backgroundImageSize);
    for (const int left : {32, 164, 296})
    {
        SCOPED_TRACE(left);
        const float inside = background.getPixelAt(left + 60, 38 + 20).getBrightness();
        EXPECT_LT(inside, background.getPixelAt(left - 3, 38 + 20).getBrightness());
        EXPECT_LT(inside, background.getPixelAt(left + 60, 36).getBrightness());
        EXPECT_LT(inside, background.getPixelAt(left + 60, 38 + 61 + 1).getBrightness());
    }
}

TEST(EmbeddedImages, InputSwitchShowsBracketsOnlyWhenOn)
{
    const auto image = decode(inputSwitchImage, inputSwitchImageSize);
    EXPECT_EQ(visiblePixels(image, half(image, 0)), 0);

    // On: brackets at columns 3-5 and 16-18, rows 3-15; the red letter
    // between them (columns 6-15) and everything around shows through.
    const auto on = half(image, 1);
    forEachPixel(on,
                 [&](int x, int y)
                 {
                     const int row = y - on.getY();
                     const bool bracketArea =
                         row >= 3 && row <= 15 && ((x >= 3 && x <= 5) || (x >= 16 && x <= 18));
                     if (!bracketArea)
                     {
                         EXPECT_EQ(alphaAt(image, x, y), 0) << x << ", " << row;
                     }
                 });
    for (int row = 3; row <= 15; ++row)
        for (const int x : {3, 18})
            EXPECT_EQ(alphaAt(image, x, on.getY() + row), 255) << x << ", " << row;
    for (const int x : {3, 4, 5, 16, 17, 18})
        for (const int row : {3, 15})
            EXPECT_EQ(alphaAt(image, x, on.getY() + row), 255) << x << ", " << row;
}

TEST(EmbeddedImages, StereoSwitchIsASquareOutlineFilledLighterWhenOn)
{
    const auto image = decode(stereoSwitchImage, stereoSwitchImageSize);
    const auto outline = juce::Rectangle<int>(1, 1, 8, 8);
    for (const int which : {0, 1})
    {
        SCOPED_TRACE(which == 0 ? "off" : "on");
        const int top = which * 10;
        forEachPixel(half(image, which),
                     [&](int x, int y)
                     {
                         const bool onOutline = outline.contains(x, y - top) &&
                                                !outline.reduced(1).contains(x, y - top);
                         const bool inside = outline.reduced(1).contains(x, y - top);
                         if (onOutline)
                             EXPECT_EQ(alphaAt(image, x, y), 255) << x << ", " << y - top;
                         else if (!inside || which == 0)
                             EXPECT_EQ(alphaAt(image, x, y), 0) << x << ", " << y - top;
                         else
                         {
                             EXPECT_EQ(alphaAt(image, x, y), 255) << x << ", " << y - top;
                             EXPECT_GT(image.getPixelAt(x, y).getBrightness(),
                                       image.getPixelAt(1, top + 1).getBrightness() + 0.2f);
                         }
                     });
    }
}

TEST(EmbeddedImages, PowerSwitchWordIsFaintWhenOffAndLitInItsBoxWhenOn)
{
    const auto image = decode(powerSwitchImage, powerSwitchImageSize);
    const juce::Rectangle<int> box(3, 4, 38, 11); // columns 3-40, rows 4-14

    // Off: the word alone, faint, inside the box's place.
    int offInk = 0;
    int strongest = 0;
    forEachPixel(half(image, 0),
                 [&](int x, int y)
                 {
                     const int alpha = alphaAt(image, x, y);
                     if (!box.contains(x, y))
                     {
                         EXPECT_EQ(alpha, 0) << x << ", " << y;
                     }
                     offInk += alpha != 0 ? 1 : 0;
                     strongest = std::max(strongest, alpha);
                 });
    EXPECT_GT(offInk, 40);
    EXPECT_LT(strongest, 128);

    // On: the opaque dark box with a lighter outline, light letters inside.
    const int top = 19;
    int lightInk = 0;
    forEachPixel(half(image, 1),
                 [&](int x, int y)
                 {
                     const auto cell = juce::Point<int>(x, y - top);
                     if (!box.contains(cell))
                     {
                         EXPECT_EQ(alphaAt(image, x, y), 0) << x << ", " << cell.y;
                         return;
                     }
                     EXPECT_EQ(alphaAt(image, x, y), 255) << x << ", " << cell.y;
                     lightInk += image.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
                 });
    const float fill = image.getPixelAt(box.getX() + 1, top + box.getY() + 1).getBrightness();
    EXPECT_LT(fill, 0.35f);
    for (const auto& corner : {box.getTopLeft(), box.getBottomRight() - juce::Point<int>(1, 1)})
        EXPECT_GT(image.getPixelAt(corner.x, top + corner.y).getBrightness(), fill + 0.2f);
    EXPECT_GT(lightInk, 30);
}

TEST(EmbeddedImages, ListenerHeadSitsInEachFrameWhereTheMarkerNeedsIt)
{
    // Frame k, rows 61k..61k+60, holds the head alone: rows 22-38, about 13
    // or 14 columns wide, centred on column 12 + 95 k / 64, grey
    // (150, 153, 156) at no more than about half opacity.
    const auto strip = decode(listenerStripImage, listenerStripImageSize);
    for (int k = 0; k <= 64; ++k)
    {
        SCOPED_TRACE(k);
        const int top = 61 * k;
        double weight = 0.0;
        double sumX = 0.0;
        double sumY = 0.0;
        juce::Rectangle<int> ink;
        int strongest = 0;
        std::array<double, 3> sumColour{};
        forEachPixel({0, top, 121, 61},
                     [&](int x, int y)
                     {
                         const int alpha = alphaAt(strip, x, y);
                         if (alpha == 0)
                             return;
                         const juce::Rectangle<int> dot(x, y - top, 1, 1);
                         ink = ink.isEmpty() ? dot : ink.getUnion(dot);
                         weight += alpha;
                         sumX += alpha * x;
                         sumY += alpha * (y - top);
                         strongest = std::max(strongest, alpha);
                         const auto pixel = premultipliedAt(strip, x, y);
                         sumColour[0] += pixel.getRed();
                         sumColour[1] += pixel.getGreen();
                         sumColour[2] += pixel.getBlue();
                     });
        ASSERT_GT(weight, 0.0);
        EXPECT_EQ(ink.getY(), 22);
        EXPECT_EQ(ink.getBottom(), 39);
        EXPECT_GE(ink.getWidth(), 13);
        EXPECT_LE(ink.getWidth(), 15); // 14 columns of ring, and a faint antialiased edge
        EXPECT_LE(strongest, 160);

        // Summed premultiplied, each channel over the alpha is the head's
        // colour, to 2 levels: a faint pixel's 8-bit straight colour can only
        // take levels 255 / alpha apart, and JUCE's decoding premultiplies
        // into 8 bits, about half a level low.
        const std::array grey{150.0, 153.0, 156.0};
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(255.0 * sumColour[channel] / weight, grey[channel], 2.0) << channel;

        // The head's place, to a pixel: where the antialiased edges fall
        // shifts its centroid by a fraction of a pixel.
        EXPECT_NEAR(sumX / weight, 12.0 + 95.0 * k / 64.0, 1.0);
        EXPECT_NEAR(sumY / weight, 30.0, 1.0);
    }
}
