#pragma once

#include "engine/Diffuser.h"

// One channel of early reflections: three allpass diffusers in series, then a
// shelf. The delays are the periods of notes 8, 4 and 0 above the size note.
class kEarlyDiff final : public kEffect
{
public:
    static constexpr int kNumDiffusers = 3;

    kEarlyDiff();
    ~kEarlyDiff() override;

    float processSample(float x) noexcept override;
    float* processFrame(float* frame, int numChannels) noexcept override;

    void setSize(float note) noexcept;
    void updateDelays() noexcept;
    // Coefficients d + offset * diffusionSpread, clamped to [0, 1]; d itself
    // is not kept.
    void setDiffusion(float d) noexcept;
    void setHighShelfFrequency(float hz) noexcept;
    void setHighShelfGain(float dB) noexcept;
    void setLowShelfFrequency(float hz) noexcept;
    void setLowShelfGain(float dB) noexcept;
    // Stores only: applies at the next setDiffusion.
    void setDiffusionSpread(float s) noexcept { diffusionSpread = s; }

    float getSize() const noexcept { return size; }
    const kDiffDelay& getDiffuser(int i) const noexcept { return *diffusers[i]; }
    const kShelf& getShelf() const noexcept { return *shelf; }

private:
    void destroyChildren() noexcept;
    // Applies a shelf setting to the three diffusers' loops, then to the
    // channel's own shelf.
    template <class Set>
    void forEachShelf(Set set) noexcept;

    kDiffDelay* diffusers[kNumDiffusers] = {};
    kShelf* shelf = nullptr;
    float size = 0.0f;
    float diffusionSpread = 0.0f;
};

// Stereo early reflections: a left and a right channel, uncoupled, sized
// size - spread and size + spread. A size of exactly 60 passes the frame
// through and holds all state.
class kEarlyReflection final : public kEffect
{
public:
    static constexpr float kOffSize = 60.0f;

    kEarlyReflection();
    ~kEarlyReflection() override;

    // The left channel only.
    float processSample(float x) noexcept override;
    float* processFrame(float* frame, int numChannels) noexcept override;

    void setSize(float note) noexcept;
    // Stores only: the sides move at the next setSize.
    void setSpread(float semitones) noexcept { spread = semitones; }
    void setDiffusion(float d) noexcept;
    // Corners as note numbers, handed on in Hz.
    void setHighShelfFrequency(float note) noexcept;
    void setHighShelfGain(float dB) noexcept;
    void setLowShelfFrequency(float note) noexcept;
    void setLowShelfGain(float dB) noexcept;
    // Sets both sides' spread and re-applies the stored diffusion.
    void setDiffusionSpread(float s) noexcept;

    const kEarlyDiff& getLeft() const noexcept { return *left; }
    const kEarlyDiff& getRight() const noexcept { return *right; }

private:
    void destroyChildren() noexcept;

    float spread = 0.0f;
    float diffusion = 0.0f;
    float size = 0.0f;
    kEarlyDiff* left = nullptr;
    kEarlyDiff* right = nullptr;
};
