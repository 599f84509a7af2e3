#pragma once

#include "engine/CachedInputs.h"
#include "engine/LateTank.h"

// Stereo late reverberation: two cross-coupled tanks sized size - spread and
// size + spread. Each tank's loop-delay output is added to the other tank's
// input on the next frame. A slow oscillator with four phase-shifted taps
// modulates the tanks' delay times, in opposite directions on the two sides.
// A size of exactly 48 passes the frame through and holds all state.
class kLateReflection final : public kEffect
{
public:
    static constexpr float kOffSize = 48.0f;
    static constexpr int kNumTaps = kLateDiff::kNumTaps;

    kLateReflection();
    ~kLateReflection() override;

    // Returns x unchanged: the block processes stereo frames only.
    float processSample(float x) noexcept override;
    float* processFrame(float* frame, int numChannels) noexcept override;

    // Both resize the tanks at once.
    void setSize(float note) noexcept;
    void setSpread(float notes) noexcept;
    void setDiffusion(float d) noexcept;
    // Decay time 0.001 * 1.2202^x seconds; the tanks take it at their next
    // update.
    void setDecay(float exponent) noexcept;
    // Corners as note numbers, handed on in Hz.
    void setHighShelfFrequency(float note) noexcept;
    void setHighShelfGain(float dB) noexcept;
    void setLowShelfFrequency(float note) noexcept;
    void setLowShelfGain(float dB) noexcept;
    // Both store, then advance the modulation by one update.
    void setModulationRate(float hz) noexcept;
    void setModulationDepth(float ms) noexcept;
    // Sets both tanks' spread and re-applies the stored diffusion.
    void setDiffusionSpread(float weight) noexcept;

    const kLateDiff& getLeft() const noexcept { return *left; }
    const kLateDiff& getRight() const noexcept { return *right; }
    float getLeftModulation(int tap) const noexcept { return leftModulation[tap]; }
    float getRightModulation(int tap) const noexcept { return rightModulation[tap]; }
    float getPhase(int tap) const noexcept { return lfoPhase[tap]; }

private:
    void destroyChildren() noexcept;
    void resizeTanks() noexcept;
    // One step of the depth glide and the oscillator; sends the new offsets
    // to both tanks.
    void updateModulation() noexcept;

    kLateDiff* left = nullptr;
    kLateDiff* right = nullptr;
    float diffusion = 0.0f;
    float size = 0.0f;
    float spread = 0.0f;
    float modulationRate = 0.0f;  // Hz
    float modulationDepth = 0.0f; // seconds, the glide's target
    float leftModulation[kNumTaps] = {};
    float rightModulation[kNumTaps] = {};
    float smoothedDepth = 0.0f;
    float lfoPhase[kNumTaps] = {};
    float leftToRight = 0.0f;
    float rightToLeft = 0.0f;
    // The depth glide's step factor and the phase step, each derived again
    // only after its inputs changed (each costs a division).
    CachedInputs<1> depthGlideRate;
    float depthGlideFactor = 0.0f;
    CachedInputs<2> phaseStepInputs; // modulationRate, sampleRate
    float phaseStep = 0.0f;
};
