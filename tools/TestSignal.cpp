/*
 * Fills a silent stereo buffer with single-sample clicks and faded noise bursts, placed by two
 * fixed tables. Times are held in seconds and turned into frame numbers at the caller's sample
 * rate, so the layout stays the same at other rates. One noise generator is made per call and
 * serves both bursts and both channels, so the order of its draws is part of the result.
 */
#include "tools/TestSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ovrender
{
namespace
{
constexpr double lengthSeconds = 3.5;
constexpr float clickLevel = 0.8f;
constexpr float noiseLevel = 0.4f;
constexpr double fadeSeconds = 0.004;

enum class Side
{
    both,
    left,
    right
};

struct Click
{
    double at;
    Side side;
};

struct Burst
{
    double at;
    double length;
};

constexpr Click clicks[] = {{0.10, Side::both}, {1.60, Side::left}, {2.10, Side::right}};
constexpr Burst bursts[] = {{0.60, 0.030}, {2.60, 0.120}};

// Small, fixed noise generator, so the signal never changes between runs.
class Noise
{
public:
    float next() noexcept
    {
        // The state wraps modulo 2^32. Its top 24 bits fit a float exactly, and dividing by 2^23
        // then subtracting 1 gives values from -1 to just under 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state = 0x2F6E2B1u;
};

std::size_t frameAt(double seconds, double sampleRate)
{
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}
} // namespace

StereoSignal makeTestSignal(double sampleRate)
{
    StereoSignal signal;
    signal.sampleRate = sampleRate;
    const auto frames = frameAt(lengthSeconds, sampleRate);
    signal.left.assign(frames, 0.0f);
    signal.right.assign(frames, 0.0f);

    for (const auto& click : clicks)
    {
        // The index is not tested against the buffer, so click times must stay below
        // lengthSeconds.
        const auto i = frameAt(click.at, sampleRate);
        if (click.side != Side::right)
            signal.left[i] = clickLevel;
        if (click.side != Side::left)
            signal.right[i] = clickLevel;
    }

    Noise noise;
    const double fadeFrames = fadeSeconds * sampleRate;
    for (const auto& burst : bursts)
    {
        const auto start = frameAt(burst.at, sampleRate);
        const auto length = frameAt(burst.length, sampleRate);
        for (std::size_t n = 0; n < length && start + n < frames; ++n)
        {
            // Raised-cosine edges keep the bursts from clicking themselves.
            const double edge = std::min(static_cast<double>(n), static_cast<double>(length - n));
            // At 44100 Hz fadeFrames is 176.4: edge 0 gives gain 0, and from edge 177 on the burst
            // has its full level.
            const double fade = edge >= fadeFrames
                                    ? 1.0
                                    : 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fadeFrames);
            const auto gain = noiseLevel * static_cast<float>(fade);
            signal.left[start + n] = gain * noise.next();
            signal.right[start + n] = gain * noise.next();
        }
    }
    return signal;
}
} // namespace ovrender
