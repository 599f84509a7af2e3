#pragma once

#include "engine/Delay.h"
#include "engine/Shelf.h"
#include "engine/SignalFunctions.h"

// Schroeder allpass around a delay line, with a two-band shelf inside the
// loop so that the recirculating sound loses highs and lows at the shelf's
// rate: y = -g x + z, the line is fed g y + x and z is its shelved output on
// the next sample. With the shelf flat the loop is one sample longer than the
// line's delay. The shelf is silent until set, and so is the loop.
template <class Line>
class AllpassDiffuser : public kEffect
{
public:
    AllpassDiffuser();
    ~AllpassDiffuser() override;

    float processSample(float x) noexcept override;
    float* processFrame(float* frame, int numChannels) noexcept override;

    void setDelayTime(float seconds) noexcept;
    void setCoefficient(float g) noexcept { coefficient = g; }
    void setHighShelfFrequency(float hz) noexcept;
    void setHighShelfGain(float dB) noexcept;
    void setLowShelfFrequency(float hz) noexcept;
    void setLowShelfGain(float dB) noexcept;

    float getCoefficient() const noexcept { return coefficient; }
    float getDelayTime() const noexcept { return delay->getDelayTime(); }
    const kShelf& getShelf() const noexcept { return *shelf; }

private:
    void destroyChildren() noexcept;

    float coefficient = 0.0f;
    float state = 0.0f;
    Line* delay = nullptr;
    kShelf* shelf = nullptr;
};

extern template class AllpassDiffuser<kDelay>;
extern template class AllpassDiffuser<kDelay4p>;

// On a whole-sample line: the early reflections' diffuser.
class kDiffDelay final : public AllpassDiffuser<kDelay>
{
};

// On a fractional line, whose delay the late tank modulates.
class kDiffDelay4p final : public AllpassDiffuser<kDelay4p>
{
};

// Sets a chain of three diffusers' coefficients from one diffusion value: the
// spread moves them apart by +0.1, -0.2 and +0.3 of its weight, each clamped
// to [0, 1].
template <class Diffuser>
void setChainDiffusion(Diffuser* const (&chain)[3], float diffusion, float spread) noexcept
{
    constexpr float kSpreadOffsets[3] = {0.1f, -0.2f, 0.3f};
    for (int i = 0; i < 3; ++i)
        chain[i]->setCoefficient(clamp01Offset(diffusion, kSpreadOffsets[i], spread));
}
