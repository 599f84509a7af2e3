#pragma once

#include "engine/CachedInputs.h"
#include "engine/Effect.h"

enum class ShelfType
{
    High,
    Low
};

// First-order bilinear shelf H(z) = (c2 + c3 z^-1) / (1 - c1 z^-1). The pole
// sits at the set corner times (high) or divided by (low) A, the square root
// of the linear gain. Until a setter runs every coefficient is 0 and the
// filter is silent. It ignores the bypass flag.
template <ShelfType type>
class BiLinearShelf : public kEffect
{
public:
    BiLinearShelf() noexcept;

    float processSample(float x) noexcept override;
    float* processFrame(float* frame, int numChannels) noexcept override;

    // Both recompute the coefficients at once; the filter state runs on.
    void setFrequency(float hz) noexcept;
    void setGain(float dB) noexcept;

    float getFrequency() const noexcept { return frequency; }
    float getGain() const noexcept { return gain; }
    float getC1() const noexcept { return c1; }
    float getC2() const noexcept { return c2; }
    float getC3() const noexcept { return c3; }

private:
    void updateCoefficients() noexcept;

    float frequency = 0.0f; // as set, before the gain shift and the clamp
    float gain = 0.0f;      // dB
    float y1 = 0.0f;
    float x1 = 0.0f; // includes the anti-denormal offset
    float c1 = 0.0f;
    float c2 = 0.0f;
    float c3 = 0.0f;
    // The last input small enough to need the offset added in double, and
    // its result: a settled tail feeds the same tiny value again and again.
    CachedInputs<1> smallInput;
    float smallShifted = 0.0f;
};

extern template class BiLinearShelf<ShelfType::High>;
extern template class BiLinearShelf<ShelfType::Low>;

// Unity at DC, A^2 at Nyquist. Adds 1e-12 to its input.
class kBiLin1pHS final : public BiLinearShelf<ShelfType::High>
{
};

// A^2 at DC, unity at Nyquist. Adds 1e-10 to its input.
class kBiLin1pLS final : public BiLinearShelf<ShelfType::Low>
{
};

// A high shelf followed by a low shelf.
class kShelf final : public kEffect
{
public:
    kShelf();
    ~kShelf() override;

    float processSample(float x) noexcept override;
    float* processFrame(float* frame, int numChannels) noexcept override;

    void setHighShelfFrequency(float hz) noexcept;
    void setHighShelfGain(float dB) noexcept;
    void setLowShelfFrequency(float hz) noexcept;
    void setLowShelfGain(float dB) noexcept;

    const kBiLin1pHS& getHighShelf() const noexcept { return *highShelf; }
    const kBiLin1pLS& getLowShelf() const noexcept { return *lowShelf; }

private:
    void destroyChildren() noexcept;

    kBiLin1pHS* highShelf = nullptr;
    kBiLin1pLS* lowShelf = nullptr;
};
