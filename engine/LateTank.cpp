#include "engine/LateTank.h"

#include "engine/SignalFunctions.h"

#include <cmath>

namespace
{
// Notes above the size note of diffusers 0, 1, 2 and of the loop delay.
constexpr float kLateDelayNotes[kLateDiff::kNumTaps] = {9.0f, 6.0f, 3.0f, 0.0f};
// An update runs when the count is above this: once per 51 samples.
constexpr int kUpdateInterval = 49;
// 1.2202^-144, about 3.6e-13, is the smallest loop gain.
constexpr float kMinExponent = -144.0f;
} // namespace

kLateDiff::kLateDiff()
{
    bypass = false;
    try
    {
        for (auto*& diffuser : diffusers)
            diffuser = new kDiffDelay4p;
        loopDelay = new kDelay4p;
        shelf = new kShelf;
    }
    catch (...)
    {
        destroyChildren();
        throw;
    }
}

kLateDiff::~kLateDiff()
{
    destroyChildren();
}

void kLateDiff::destroyChildren() noexcept
{
    for (auto*& diffuser : diffusers)
        deleteChild(diffuser);
    deleteChild(loopDelay);
    deleteChild(shelf);
}

float kLateDiff::processSample(float x) noexcept
{
    if (bypass) [[unlikely]]
        return x;
    if (updateCounter > kUpdateInterval)
    {
        updateDelays();
        updateCounter = 0;
    }
    else
    {
        ++updateCounter;
    }
    float y = x;
    for (auto* diffuser : diffusers)
        y = diffuser->processSample(y);
    y = shelf->processSample(y);
    feedbackOut = loopDelay->processSample(y) * loopGain;
    return y;
}

float* kLateDiff::processFrame(float* frame, int numChannels) noexcept
{
    static_cast<void>(numChannels);
    return frame;
}

void kLateDiff::setSize(float note) noexcept
{
    size = note;
    updateDelays();
}

// Runs once per 51 samples: kept out of the per-sample path that the reverb
// inlines.
[[gnu::noinline]] void kLateDiff::updateDelays() noexcept
{
    float periods[kNumTaps];
    for (int i = 0; i < kNumTaps; ++i)
        periods[i] = noteToPeriod(size + kLateDelayNotes[i]);
    for (int i = 0; i < kNumDiffusers; ++i)
        diffusers[i]->setDelayTime(modulation[i] + periods[i]);
    loopDelay->setDelayTime(modulation[3] + periods[3]);

    // The loop time is the unmodulated period of the size note itself.
    loopTime = periods[3];
    float exponent =
        static_cast<float>(-60.0 * static_cast<double>(loopTime) / static_cast<double>(decayTime));
    if (exponent < kMinExponent || std::isnan(exponent))
        exponent = kMinExponent;
    loopGain = decayPow(exponent);
}

void kLateDiff::setDiffusion(float x) noexcept
{
    setChainDiffusion(diffusers, x, diffusionSpread);
}

template <class Set>
void kLateDiff::forEachShelf(Set set) noexcept
{
    for (auto* diffuser : diffusers)
        set(*diffuser);
    set(*shelf);
}

void kLateDiff::setHighShelfFrequency(float hz) noexcept
{
    forEachShelf([hz](auto& block) { block.setHighShelfFrequency(hz); });
}

void kLateDiff::setHighShelfGain(float dB) noexcept
{
    forEachShelf([dB](auto& block) { block.setHighShelfGain(dB); });
}

void kLateDiff::setLowShelfFrequency(float hz) noexcept
{
    forEachShelf([hz](auto& block) { block.setLowShelfFrequency(hz); });
}

void kLateDiff::setLowShelfGain(float dB) noexcept
{
    forEachShelf([dB](auto& block) { block.setLowShelfGain(dB); });
}
