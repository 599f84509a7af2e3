#pragma once

// The plug-in's panel as the test host's window shows it: its size, the
// places of its controls, and ways of reading pictures of it.

#include "tools/X11HostWindow.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace hosttest
{
inline constexpr int panelWidth = 450;
inline constexpr int panelHeight = 223;

// Not a colour of the panel: wherever it shows, the editor's window is not.
inline constexpr std::uint32_t hostBackground = 0xff00ff;

struct Area
{
    int x, y, width, height;

    int middleX() const noexcept { return x + width / 2; }
    int middleY() const noexcept { return y + height / 2; }
};

// Places on the panel.
inline constexpr Area wholePanel{0, 0, panelWidth, panelHeight};
inline constexpr Area earlySizeBar{32, 113, 121, 12};
inline constexpr Area decayBar{164, 143, 121, 12};
inline constexpr Area listenerBar{296, 113, 121, 12};
inline constexpr Area dryWetBar{296, 143, 121, 12};
inline constexpr Area volumeBar{296, 21, 121, 12};
inline constexpr Area listenerWell{296, 37, 121, 61};
inline constexpr Area powerSwitch{30, 17, 44, 19};
inline constexpr Area leftSwitch{92, 17, 22, 19};
inline constexpr Area infoButton{45, 166, 130, 55};
inline constexpr Area versionLabel{237, 115, 70, 20};

inline bool sameArea(const ovhost::WindowImage& a, const ovhost::WindowImage& b, const Area& area)
{
    return a.area(area.x, area.y, area.width, area.height) ==
           b.area(area.x, area.y, area.width, area.height);
}

inline int countPixels(const ovhost::WindowImage& image, const Area& area,
                       const std::function<bool(std::uint32_t)>& predicate)
{
    const auto pixels = image.area(area.x, area.y, area.width, area.height);
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), predicate));
}

inline std::uint32_t red(std::uint32_t rgb) noexcept
{
    return (rgb >> 16) & 0xff;
}
inline std::uint32_t green(std::uint32_t rgb) noexcept
{
    return (rgb >> 8) & 0xff;
}
inline std::uint32_t blue(std::uint32_t rgb) noexcept
{
    return rgb & 0xff;
}

// The whole panel shows in the window.
inline bool panelShows(const ovhost::WindowImage& image)
{
    return countPixels(image, wholePanel, [](std::uint32_t p) { return p == hostBackground; }) == 0;
}
// A bar's text field shows: its selection (blue) or its red text and caret,
// colours the panel has nowhere else.
inline bool fieldShows(const ovhost::WindowImage& image, const Area& bar)
{
    return countPixels(image, bar,
                       [](std::uint32_t p) {
                           return blue(p) > red(p) + 20 ||
                                  (red(p) >= 0xc0 && green(p) <= 0x60 && blue(p) <= 0x60);
                       }) > 10;
}
} // namespace hosttest
