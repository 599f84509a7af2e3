#include "engine/Shelf.h"

#include "engine/SignalFunctions.h"

#include <cmath>

namespace
{
// 1.05925^dB is the shelf's A, the square root of its linear gain.
constexpr float kGainBase = 1.05925f;

// Added (in double) to every input so that a silent recursion settles on a
// tiny constant instead of decaying into denormals.
template <ShelfType type>
constexpr double kAntiDenormal = type == ShelfType::High ? 1e-12 : 1e-10;

// From this magnitude up, adding the offset in float rounds exactly as adding
// it in double and rounding back (checked over every float): those samples
// skip the two conversions, which are most of a step's latency.
template <ShelfType type>
constexpr float kFloatOffsetFrom = type == ShelfType::High ? 0x1p-36f : 0x1p-31f;

template <ShelfType type>
float shiftInDouble(float x) noexcept
{
    return static_cast<float>(static_cast<double>(x) + kAntiDenormal<type>);
}
} // namespace

template <ShelfType type>
BiLinearShelf<type>::BiLinearShelf() noexcept
{
    bypass = false;
    smallInput.changed(0.0f);
    smallShifted = shiftInDouble<type>(0.0f);
}

template <ShelfType type>
float BiLinearShelf<type>::processSample(float x) noexcept
{
    float shifted;
    if (std::fabs(x) >= kFloatOffsetFrom<type>) [[likely]]
    {
        shifted = x + static_cast<float>(kAntiDenormal<type>);
    }
    else
    {
        if (smallInput.changed(x))
            smallShifted = shiftInDouble<type>(x);
        shifted = smallShifted;
    }
    return firstOrderStep(shifted, c1, c2, c3, &y1, &x1);
}

template <ShelfType type>
float* BiLinearShelf<type>::processFrame(float* frame, int numChannels) noexcept
{
    static_cast<void>(numChannels);
    return frame;
}

template <ShelfType type>
void BiLinearShelf<type>::setFrequency(float hz) noexcept
{
    frequency = hz;
    updateCoefficients();
}

template <ShelfType type>
void BiLinearShelf<type>::setGain(float dB) noexcept
{
    gain = dB;
    updateCoefficients();
}

template <ShelfType type>
void BiLinearShelf<type>::updateCoefficients() noexcept
{
    const float a =
        static_cast<float>(std::pow(static_cast<double>(kGainBase), static_cast<double>(gain)));
    const float shifted = type == ShelfType::High ? frequency * a : frequency / a;
    const float k = prewarp(clampFreq(shifted, sampleRate), sampleRate);
    const float inv = 1.0f / (1.0f + k);
    c1 = (1.0f - k) * inv;
    if constexpr (type == ShelfType::High)
    {
        c2 = (a * a - 1.0f) * inv + 1.0f;
        c3 = 1.0f - (c2 + c1);
    }
    else
    {
        c2 = (k * inv) * (a * a - 1.0f) + 1.0f;
        c3 = (c2 - c1) - 1.0f;
    }
}

template class BiLinearShelf<ShelfType::High>;
template class BiLinearShelf<ShelfType::Low>;

kShelf::kShelf()
{
    bypass = false;
    try
    {
        highShelf = new kBiLin1pHS;
        lowShelf = new kBiLin1pLS;
    }
    catch (...)
    {
        destroyChildren();
        throw;
    }
}

kShelf::~kShelf()
{
    destroyChildren();
}

void kShelf::destroyChildren() noexcept
{
    deleteChild(highShelf);
    deleteChild(lowShelf);
}

float kShelf::processSample(float x) noexcept
{
    return lowShelf->processSample(highShelf->processSample(x));
}

float* kShelf::processFrame(float* frame, int numChannels) noexcept
{
    static_cast<void>(numChannels);
    return frame;
}

void kShelf::setHighShelfFrequency(float hz) noexcept
{
    highShelf->setFrequency(hz);
}

void kShelf::setHighShelfGain(float dB) noexcept
{
    highShelf->setGain(dB);
}

void kShelf::setLowShelfFrequency(float hz) noexcept
{
    lowShelf->setFrequency(hz);
}

void kShelf::setLowShelfGain(float dB) noexcept
{
    lowShelf->setGain(dB);
}
