#pragma once

#include "plugin/Parameters.h"
#include "plugin/SharedFloat.h"

#include <juce_core/juce_core.h>

#include <array>

// One program of the bank: the eleven parameter values by ParameterIndex and
// a name. Values are stored as set, without range checks.
struct ReverbProgram final
{
    ReverbProgram()
    {
        for (const auto& info : parameterTable)
            values[static_cast<std::size_t>(info.index)].store(info.defaultValue);
    }

    float get(int index) const noexcept { return values[static_cast<std::size_t>(index)].load(); }
    void set(int index, float value) noexcept
    {
        values[static_cast<std::size_t>(index)].store(value);
    }

    // Written by host calls and the editor's changes, which may arrive on
    // different threads; the audio thread never reads them.
    std::array<SharedFloat, numParameters> values;
    juce::String name{"Default"};
};

inline constexpr int numPrograms = 128;

constexpr bool isProgramIndex(int index) noexcept
{
    return index >= 0 && index < numPrograms;
}
