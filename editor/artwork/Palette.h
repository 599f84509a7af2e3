#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The artwork's colours (0xAARRGGBB). They are chosen around what the
// components draw over the panel: value-bar outlines in black at alpha 0x50,
// bar labels 0x33bcbec1 with text 0x66000000, picture lines 0xdd8f9295,
// triangle fill 0xccbcbec1 and a yellow curve outline.
namespace artwork::palette
{
constexpr std::uint32_t surround = 0xff111214;     // the black surround around the panel
constexpr std::uint32_t surroundEdge = 0xff000000; // its outermost edge
constexpr std::uint32_t panel = 0xffd2d4d7;        // the light grey panel
constexpr std::uint32_t gridLine = 0x0b000000;     // the panel's fine grid
constexpr std::uint32_t bevelLight = 0xffeceef0;   // border, lit side (top, left)
constexpr std::uint32_t bevelLightInner = 0xffd9dbdd;
constexpr std::uint32_t bevelDark = 0xff6a6d71; // border, shaded side (bottom, right)
constexpr std::uint32_t bevelDarkInner = 0xff999c9f;
constexpr std::uint32_t well = 0xffc0c3c6;        // the display wells, a little darker
constexpr std::uint32_t wellShade = 0xffa4a7ab;   // their recessed top and left edges
constexpr std::uint32_t wellLight = 0xffd8dadd;   // their bottom and right edges
constexpr std::uint32_t engraveDark = 0xff9a9da1; // separators and rules
constexpr std::uint32_t engraveLight = 0xffeceef0;
constexpr std::uint32_t caption = 0xff45484c;     // italic captions on the panel
constexpr std::uint32_t symbol = 0xff8a8d91;      // loudspeakers, ticks, brackets
constexpr std::uint32_t frame = 0xff6f7276;       // the power frame and its lines
constexpr std::uint32_t channelRed = 0xffc2342a;  // the L and R letters
constexpr std::uint32_t logoAccent = 0xffd0453a;  // the logo's ring
constexpr std::uint32_t logoText = 0xffd6d8db;    // the maker's name under the panel
constexpr std::uint32_t productName = 0xff8d9094; // the product's name under the panel

constexpr std::uint32_t overlayPanel = 0xff6b6e73; // the info page: medium grey, so the
                                                   // near-white version text reads well
constexpr std::uint32_t overlayText = 0xffcfd1d4;  // the info page's own lines
constexpr std::uint32_t overlayLogo = 0x12ffffff;  // its large faded logo

constexpr std::uint32_t head = 0xff969a9c; // the listener's head, (150, 153, 156)
constexpr float headOutlineAlpha = 0.5f;
constexpr float headFillAlpha = 0.18f;

constexpr std::uint32_t switchBracket = 0xff5d6064; // input switches' brackets
constexpr std::uint32_t stereoOutline = 0xff5d6064; // stereo switch's square
constexpr std::uint32_t stereoLit = 0xffeef0f2;     // ... filled when on
constexpr std::uint32_t powerOffText = 0x59000000;  // "Power", faint, when off
constexpr std::uint32_t powerBox = 0xff3b3e42;      // the lit power box
constexpr std::uint32_t powerBoxOutline = 0xff9a9da1;
constexpr std::uint32_t powerOnText = 0xfff0f1f3;

inline juce::Colour colour(std::uint32_t argb) noexcept
{
    return juce::Colour(static_cast<juce::uint32>(argb));
}
} // namespace artwork::palette
