#pragma once

#include "engine/Diffuser.h"

// One channel's tank of the late reverb: three modulated allpass diffusers in
// series and a shelf make the output, which also feeds a fractional loop
// delay. The loop delay's output, scaled by the loop gain that follows from
// the decay time, is offered as feedbackOut for the other channel's tank.
// Delay times are periods of notes 9, 6, 3 and 0 above the size note plus the
// modulation offsets, recomputed once per 51 samples and at every setSize.
class kLateDiff final : public kEffect
{
public:
    static constexpr int kNumDiffusers = 3;
    static constexpr int kNumTaps = 4; // three diffusers and the loop delay

    kLateDiff();
    ~kLateDiff() override;

    float processSample(float x) noexcept override;
    float* processFrame(float* frame, int numChannels) noexcept override;

    void setSize(float note) noexcept;
    // Stores only: the loop gain follows at the next update.
    void setDecayTime(float seconds) noexcept { decayTime = seconds; }
    // Coefficients x + offset * diffusionSpread, clamped to [0, 1]; x itself
    // is not kept.
    void setDiffusion(float x) noexcept;
    // Stores only: applies at the next setDiffusion.
    void setDiffusionSpread(float weight) noexcept { diffusionSpread = weight; }
    void setHighShelfFrequency(float hz) noexcept;
    void setHighShelfGain(float dB) noexcept;
    void setLowShelfFrequency(float hz) noexcept;
    void setLowShelfGain(float dB) noexcept;
    // Delay-time offsets in seconds; they apply at the next update.
    void setModulation0(float seconds) noexcept { modulation[0] = seconds; }
    void setModulation1(float seconds) noexcept { modulation[1] = seconds; }
    void setModulation2(float seconds) noexcept { modulation[2] = seconds; }
    void setModulation3(float seconds) noexcept { modulation[3] = seconds; }
    // Recomputes the four delay times, the loop time and the loop gain.
    void updateDelays() noexcept;

    float getFeedbackOut() const noexcept { return feedbackOut; }
    float getSize() const noexcept { return size; }
    float getLoopGain() const noexcept { return loopGain; }
    float getLoopTime() const noexcept { return loopTime; }
    float getDecayTime() const noexcept { return decayTime; }
    const kDiffDelay4p& getDiffuser(int i) const noexcept { return *diffusers[i]; }
    const kShelf& getShelf() const noexcept { return *shelf; }
    const kDelay4p& getLoopDelay() const noexcept { return *loopDelay; }

private:
    void destroyChildren() noexcept;
    // Applies a shelf setting to the three diffusers' loops, then to the
    // tank's own shelf.
    template <class Set>
    void forEachShelf(Set set) noexcept;

    kDiffDelay4p* diffusers[kNumDiffusers] = {};
    kShelf* shelf = nullptr;
    kDelay4p* loopDelay = nullptr;
    float feedbackOut = 0.0f;
    float size = 0.0f;
    float loopGain = 0.0f;
    float loopTime = 0.0f;
    float decayTime = 0.0f;
    float modulation[kNumTaps] = {};
    float diffusionSpread = 0.0f;
    int updateCounter = 0; // samples since the last control-rate update
};
