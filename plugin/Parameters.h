/*
 * Ties each parameter's index to its display name, saved-state key and default in one compile-time
 * table. A row's position equals its index, so lookups are plain array accesses once
 * isParameterIndex has accepted the number, and a static_assert stops the build when a row is out
 * of place.
 */
#pragma once

#include <array>
#include <string_view>

// The eleven parameters, defined once: everything that names, defaults or
// stores a parameter reads this table.
enum ParameterIndex : int
{
    // These numbers are also the indices a host passes in, so reordering them changes which
    // parameter a host's index reaches.
    earlySizeParam = 0,
    lateSizeParam,
    decayParam,
    diffusionParam,
    listenerParam,
    dryWetParam,
    volumeParam,
    onOffParam,
    leftOnOffParam,
    rightOnOffParam,
    stereoOnOffParam,
};

inline constexpr int numParameters = 11;

struct ParameterInfo
{
    ParameterIndex index;
    std::string_view name;     // what the host shows
    std::string_view stateKey; // the live member's name, used as the state attribute
    float defaultValue;
};

inline constexpr std::array<ParameterInfo, numParameters> parameterTable{{
    {earlySizeParam, "EarlySize", "fEarlySize", 0.5f},
    {lateSizeParam, "LateSize", "fLateSize", 0.5f},
    {decayParam, "Decay", "fDecay", 0.5f},
    {diffusionParam, "Diffusion", "fDiffusion", 0.5f},
    {listenerParam, "Listener", "fListenerPos", 0.5f},
    {dryWetParam, "Dry-Wet", "fMix", 0.5f},
    {volumeParam, "Volume", "fVolume", 0.5f},
    {onOffParam, "On-Off", "fOnButton", 1.0f},
    {leftOnOffParam, "Left On-Off", "fLeftSelButton", 0.0f},
    {rightOnOffParam, "Right On-Off", "fRightSelButton", 0.0f},
    {stereoOnOffParam, "Stereo On-Off", "fStereoSelButton", 1.0f},
}};

constexpr bool isParameterIndex(int index) noexcept
{
    return index >= 0 && index < numParameters;
}

// Catches a forgotten row too: the array's last entry would be zero-filled, and its index 0 would
// not match position 10.
constexpr bool tableIsInIndexOrder() noexcept
{
    for (int i = 0; i < numParameters; ++i)
        if (parameterTable[static_cast<std::size_t>(i)].index != i)
            return false;
    return true;
}
static_assert(tableIsInIndexOrder());
