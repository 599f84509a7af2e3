#pragma once

#include "plugin/vst/VstInterface.h"

#include <array>
#include <cstddef>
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

inline constexpr std::int32_t category = vst::kPlugCategEffect;

// An editor, replacing processing and programs saved as chunks; no synth,
// no silence-in-stop promise, no 64-bit processing.
inline constexpr std::int32_t flags =
    vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks;
static_assert(flags == 0x31);

// Longest texts written into a host's buffer, in bytes, not counting the
// terminating zero written after them: the buffer needs one byte more.
inline constexpr std::size_t maxNameLength = 64; // effect, product and vendor
inline constexpr std::size_t maxParameterNameLength = 8;
inline constexpr std::size_t maxParameterTextLength = 64;
inline constexpr std::size_t maxProgramNameLength = 24;

// Answers to a host's capability query: 1 can do, -1 cannot do.
struct Capability
{
    std::string_view text;
    std::int32_t answer;
};

inline constexpr std::array<Capability, 8> capabilities{{
    {"receiveVstEvents", -1},
    {"receiveVstMidiEvent", -1},
    {"receiveVstMidiEvents", -1},
    {"sendVstEvents", -1},
    {"sendVstMidiEvent", -1},
    {"sendVstMidiEvents", -1},
    {"receiveVstTimeInfo", 1},
    {"conformsToWindowRules", 1},
}};

// The first entry equal to the whole text, case included; 0 (no statement)
// when none is.
constexpr std::int32_t canDo(std::string_view text) noexcept
{
    for (const auto& capability : capabilities)
        if (capability.text == text)
            return capability.answer;
    return 0;
}
} // namespace PluginIdentity
