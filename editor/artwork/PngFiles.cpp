#include "editor/artwork/PngFiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace artwork
{
namespace
{
constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian(const std::uint8_t* bytes) noexcept
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// The written file must hold the image in the format the editor expects:
// signature, then IHDR with its size, 8 bits, colour type 6, no interlace.
juce::String checkHeader(const juce::MemoryBlock& png, const juce::Image& image)
{
    const auto* bytes = static_cast<const std::uint8_t*>(png.getData());
    if (png.getSize() < 33 || !std::equal(signature.begin(), signature.end(), bytes))
        return "no PNG signature";
    if (bigEndian(bytes + 8) != 13 || !std::equal(bytes + 12, bytes + 16, "IHDR"))
        return "no IHDR chunk first";
    const auto* ihdr = bytes + 16;
    if (bigEndian(ihdr) != static_cast<std::uint32_t>(image.getWidth()) ||
        bigEndian(ihdr + 4) != static_cast<std::uint32_t>(image.getHeight()))
        return "wrong size in IHDR";
    if (ihdr[8] != 8 || ihdr[9] != 6 || ihdr[12] != 0)
        return "not RGBA 8-bit non-interlaced";
    return {};
}
// The premultiplied value p (0..alpha) for which the writer's p * 255 / alpha,
// rounded down, lands nearest to the straight value.
juce::uint8 premultipliedFor(juce::uint8 straight, juce::uint8 alpha) noexcept
{
    const int wanted = straight;
    const int a = alpha;
    int best = 0;
    for (int p = 0; p <= a; ++p)
        if (std::abs(p * 255 / a - wanted) < std::abs(best * 255 / a - wanted))
            best = p;
    return static_cast<juce::uint8>(best);
}
} // namespace

void setStraightColour(juce::Image& image, juce::Colour colour)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(x, y));
            const auto alpha = pixel->getAlpha();
            if (alpha == 0)
                continue;
            pixel->setARGB(alpha, premultipliedFor(colour.getRed(), alpha),
                           premultipliedFor(colour.getGreen(), alpha),
                           premultipliedFor(colour.getBlue(), alpha));
        }
}

juce::String writePng(const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream encoded;
    if (!juce::PNGImageFormat().writeImageToStream(image, encoded))
        return "could not encode";
    // replaceWithData writes a new file and swaps it in, so a failed write
    // leaves the old one.
    if (!file.replaceWithData(encoded.getData(), encoded.getDataSize()))
        return "could not write " + file.getFullPathName();

    juce::MemoryBlock written;
    if (!file.loadFileAsData(written) || written != encoded.getMemoryBlock())
        return "could not read back " + file.getFullPathName();
    return checkHeader(written, image);
}
} // namespace artwork
