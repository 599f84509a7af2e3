#pragma once

// Shared helpers of the tests that load the built plug-in binary through the
// project's own VST 2.x host.

#include "tools/VstHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef OV_PLUGIN_PATH
#error "OV_PLUGIN_PATH must name the built plug-in binary"
#endif

namespace hosttest
{
inline constexpr const char* pluginPath = OV_PLUGIN_PATH;

// A thread that was joined stays listed under /proc/self/task until the
// kernel has finished it, a moment later: counts taken there are read again
// until they match, for a second at most, and the last reading returned.
// Polls until the condition holds; false if it never does within the time
// (generous, for a loaded machine).
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A thread that was joined stays listed under /proc/self/task until the
// kernel has finished it, a moment later: counts taken there are read again
// until they match, for a second at most, and the last reading returned.
template <typename Read, typename Value>
Value settledCount(Read read, const Value& expected)
{
    Value value = read();
    eventually(
        [&]
        {
            value = read();
            return value == expected;
        },
        std::chrono::seconds(1));
    return value;
}

inline constexpr int numParameters = 11;
inline constexpr int numPrograms = 128;

// A host text buffer with room for limit characters and the terminating
// zero, followed by canary bytes the plug-in must never touch. The text
// area starts filled with a non-zero byte, so a missing terminator shows.
class CanaryBuffer final
{
public:
    static constexpr std::size_t canaryBytes = 32;
    static constexpr char fill = 'X';
    static constexpr char canary = static_cast<char>(0xA5);

    explicit CanaryBuffer(std::size_t limit) : usable(limit + 1), bytes(usable + canaryBytes)
    {
        std::fill_n(bytes.begin(), usable, fill);
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(usable), bytes.end(), canary);
    }

    char* data() noexcept { return bytes.data(); }

    bool canaryIntact() const
    {
        return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(usable), bytes.end(),
                           [](char c) { return c == canary; });
    }

    // The text up to its terminator, or the whole area when there is none.
    std::string text() const
    {
        const auto end =
            std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(usable), '\0');
        return {bytes.begin(), end};
    }

    bool terminated() const
    {
        return std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(usable),
                         '\0') != bytes.begin() + static_cast<std::ptrdiff_t>(usable);
    }

    bool untouched() const
    {
        return std::all_of(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(usable),
                           [](char c) { return c == fill; }) &&
               canaryIntact();
    }

private:
    std::size_t usable;
    std::vector<char> bytes;
};

// Planar stereo input and output blocks as a host holds them.
struct StereoBlock
{
    explicit StereoBlock(std::size_t frames) : inL(frames), inR(frames), outL(frames), outR(frames)
    {
    }

    std::vector<float> inL, inR, outL, outR;
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
};

// A test signal with something for a reverb to chew on: an impulse on both
// channels, then a little deterministic noise, different left and right.
inline void fillTestSignal(std::vector<float>& left, std::vector<float>& right)
{
    std::uint32_t state = 12345u;
    const auto noise = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    };
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        const bool burst = i >= 1000 && i < 1400;
        left[i] = i == 10 ? 0.9f : burst ? 0.3f * noise() : 0.0f;
        right[i] = i == 10 ? 0.7f : burst ? 0.3f * noise() : 0.0f;
    }
}

// One loaded binary and one instance of it, as a host has them.
class PluginTest : public ::testing::Test
{
protected:
    PluginTest() : library(pluginPath) {}

    void SetUp() override
    {
        plugin = ovhost::PluginInstance::create(library);
        ASSERT_NE(plugin, nullptr);
    }

    void TearDown() override { plugin.reset(); }

    std::unique_ptr<ovhost::PluginInstance> newInstance()
    {
        auto instance = ovhost::PluginInstance::create(library);
        EXPECT_NE(instance, nullptr);
        return instance;
    }

    // Renders the signal in blocks of the given size through one instance;
    // returns left followed by right.
    static std::vector<float> render(ovhost::PluginInstance& instance,
                                     const std::vector<float>& left,
                                     const std::vector<float>& right, std::size_t blockSize)
    {
        std::vector<float> inL = left, inR = right;
        std::vector<float> outL(left.size()), outR(left.size());
        for (std::size_t start = 0; start < left.size(); start += blockSize)
        {
            const auto frames = std::min(blockSize, left.size() - start);
            float* inputs[] = {inL.data() + start, inR.data() + start};
            float* outputs[] = {outL.data() + start, outR.data() + start};
            instance.process(inputs, outputs, static_cast<std::int32_t>(frames));
        }
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    }

    ovhost::PluginLibrary library;
    std::unique_ptr<ovhost::PluginInstance> plugin;
};

inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

inline double energyOf(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return sum;
}
} // namespace hosttest
