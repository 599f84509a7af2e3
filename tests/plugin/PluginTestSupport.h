#pragma once

#include "plugin/DemoJuceFilter.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace plugintest
{
// Counts the change messages that reach a listener on the message thread.
class ChangeCounter final : public juce::ChangeListener
{
public:
    explicit ChangeCounter(juce::ChangeBroadcaster& broadcasterToWatch)
        : broadcaster(broadcasterToWatch)
    {
        broadcaster.addChangeListener(this);
    }

    ~ChangeCounter() override { broadcaster.removeChangeListener(this); }

    void changeListenerCallback(juce::ChangeBroadcaster* source) override
    {
        ++count;
        lastSource = source;
    }

    int count = 0;
    juce::ChangeBroadcaster* lastSource = nullptr;

private:
    juce::ChangeBroadcaster& broadcaster;
};

// Runs the message loop until everything posted before the call has been
// delivered: a marker posted now arrives after all of it.
inline void deliverPendingMessages()
{
    auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    for (int attempt = 0; attempt < 1000 && !*delivered; ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    ASSERT_TRUE(*delivered) << "the message loop did not run";
}

inline std::vector<std::uint8_t> bytesOf(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*>(block.getData());
    return {data, data + block.getSize()};
}

// A chunk in the plug-in's layout around the given text; the length word
// can be given on its own to build broken chunks.
inline std::vector<std::uint8_t> chunkAround(std::string_view text, std::uint32_t lengthWord)
{
    std::vector<std::uint8_t> chunk(text.size() + 10, 0);
    const std::uint32_t magic = 0x21324356;
    for (int i = 0; i < 4; ++i)
    {
        chunk[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(magic >> (8 * i));
        chunk[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(lengthWord >> (8 * i));
    }
    std::memcpy(chunk.data() + 8, text.data(), text.size());
    return chunk;
}

inline std::vector<std::uint8_t> chunkAround(std::string_view text)
{
    return chunkAround(text, static_cast<std::uint32_t>(text.size()));
}

inline std::string textOf(const juce::MemoryBlock& chunk)
{
    if (chunk.getSize() < 10)
        return {};
    return {static_cast<const char*>(chunk.getData()) + 8, chunk.getSize() - 10};
}

inline std::string presetTextOf(DemoJuceFilter& filter)
{
    juce::MemoryBlock chunk;
    filter.getCurrentProgramStateInformation(chunk);
    return textOf(chunk);
}

inline std::string bankTextOf(DemoJuceFilter& filter)
{
    juce::MemoryBlock chunk;
    filter.getStateInformation(chunk);
    return textOf(chunk);
}

inline void loadPreset(DemoJuceFilter& filter, const std::vector<std::uint8_t>& chunk)
{
    filter.setCurrentProgramStateInformation(chunk.data(), static_cast<int>(chunk.size()));
}

inline void loadBank(DemoJuceFilter& filter, const std::vector<std::uint8_t>& chunk)
{
    filter.setStateInformation(chunk.data(), static_cast<int>(chunk.size()));
}

// Everything a state load may change: the live values and programName (in
// the preset text), every program (in the bank text) and the program number.
struct ObservedState
{
    std::string preset;
    std::string bank;
    int currentProgram = 0;

    bool operator==(const ObservedState&) const = default;
};

inline void PrintTo(const ObservedState& state, std::ostream* os)
{
    *os << "program " << state.currentProgram << ", " << state.preset << ", bank of "
        << state.bank.size() << " characters";
}

inline ObservedState observe(DemoJuceFilter& filter)
{
    return {presetTextOf(filter), bankTextOf(filter), filter.getCurrentProgram()};
}

inline std::uint32_t bitsOf(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace plugintest
