#pragma once

#include <cstdint>
#include <string_view>

// What the plug-in tells a host about itself. Constant for its whole life.
namespace PluginIdentity
{
inline constexpr std::string_view effectName = "OV-Reverb VX";
inline constexpr std::string_view productString = effectName;
inline constexpr std::string_view vendorString = "Orvane";
inline constexpr std::int32_t vendorVersion = 1000;
inline constexpr std::int32_t effectVersion = 0x10100;

// Four characters, the first in the most significant byte.
inline constexpr std::int32_t uniqueId = ('z' << 24) | ('Q' << 16) | ('2' << 8) | '7';

inline constexpr int numInputs = 2;
inline constexpr int numOutputs = 2;
inline constexpr int initialDelay = 0;
} // namespace PluginIdentity
