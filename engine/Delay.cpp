#include "engine/Delay.h"

#include "engine/SignalFunctions.h"

template <int numSamples>
DelayLine<numSamples>::DelayLine()
    : buffer(std::make_unique<float[]>(static_cast<std::size_t>(numSamples)))
{
    bypass = false;
}

template <int numSamples>
float* DelayLine<numSamples>::processFrame(float* frame, int numChannels) noexcept
{
    static_cast<void>(numChannels);
    return frame;
}

template class DelayLine<kDelay::kLength>;
template class DelayLine<kDelay4p::kLength>;

kDelay::kDelay()
{
    convertTime();
}

// Cold: runs only when the time or the rate changed.
[[gnu::cold]] void kDelay::convertTime() noexcept
{
    recordConversion();
    // Clamped in float before the truncation, so that a huge or NaN time
    // cannot overflow the conversion; in range this is the plain truncation.
    const float s = delayTime * sampleRate;
    const float longest = static_cast<float>(kLength - 1);
    delaySamples = s > 0.0f ? (s < longest ? static_cast<int>(s) : kLength - 1) : 0;
}

float kDelay::processSample(float x) noexcept
{
    if (bypass) [[unlikely]]
        return x;
    if (rateDiffers()) [[unlikely]]
        convertTime();
    const int w = advance();
    const int r = wrapBelow(w - delaySamples);
    buffer[w] = x;
    return buffer[r];
}

kDelay4p::kDelay4p()
{
    convertTime();
}

[[gnu::cold]] void kDelay4p::convertTime() noexcept
{
    recordConversion();
    stopped = delayTime == 0.0f;
    float s = delayTime * sampleRate;
    // "Not at least 0" so that a NaN time reads as 0 instead of reaching the
    // conversion below.
    if (!(s >= 0.0f))
        s = 0.0f;
    const float longest = static_cast<float>(kLength - 1);
    if (s > longest)
        s = longest;
    tapSlot = static_cast<int>(s - 0.5f);
    frac = s - static_cast<float>(tapSlot);
    nextOutput = interpolateFor(nextSlot(writeIndex));
}

float kDelay4p::interpolateFor(int w) const noexcept
{
    // Taps newest first: slots w - n + 1 down to w - n - 2.
    const int i1 = wrapBelow(w - tapSlot);
    // All four taps inside the line, as they are but near its ends: one
    // unsigned comparison tests 2 <= i1 <= length - 2.
    if (static_cast<unsigned>(i1 - 2) < static_cast<unsigned>(kLength - 3)) [[likely]]
    {
        const float* tap = &buffer[i1];
        return hermite4(frac, tap[1], tap[0], tap[-1], tap[-2]);
    }
    return hermite4(frac, buffer[wrap(i1 + 1)], buffer[i1], buffer[wrap(i1 - 1)],
                    buffer[wrap(i1 - 2)]);
}

float kDelay4p::processSample(float x) noexcept
{
    if (bypass) [[unlikely]]
        return x;
    if (rateDiffers()) [[unlikely]]
        convertTime();
    if (stopped) [[unlikely]]
        return x;
    const float y = nextOutput;
    const int w = advance();
    buffer[w] = x;
    nextOutput = interpolateFor(nextSlot(w));
    return y;
}

kComb::kComb()
{
    bypass = false;
    delay = new kDelay;
}

kComb::~kComb()
{
    deleteChild(delay);
}

float kComb::processSample(float x) noexcept
{
    if (bypass) [[unlikely]]
        return x;
    const float y = delay->processSample(x + state);
    state = y * feedback + 1e-13f;
    return y;
}

float* kComb::processFrame(float* frame, int numChannels) noexcept
{
    static_cast<void>(numChannels);
    return frame;
}

void kComb::setDelayTime(float seconds) noexcept
{
    delay->setDelayTime(seconds);
}
