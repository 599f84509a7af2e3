#pragma once

#include "engine/CachedInputs.h"
#include "engine/Delay.h"

// Delays the left channel by time * (1 - spread) and the right by
// time * (1 + spread). Both delays glide toward their targets (their distance
// halves every 0.05 s), so a new time or spread never makes them jump. A time
// of exactly 0 passes the frame through and holds the glides.
class kPreDelay final : public kEffect
{
public:
    kPreDelay();
    ~kPreDelay() override;

    // Glides both delays but runs the left line only.
    float processSample(float x) noexcept override;
    float* processFrame(float* frame, int numChannels) noexcept override;

    // Both only store; the glide takes the value from the next frame on.
    void setTime(float seconds) noexcept { time = seconds; }
    void setSpread(float factor) noexcept { spread = factor; }

    const kDelay& getLeft() const noexcept { return *left; }
    const kDelay& getRight() const noexcept { return *right; }

private:
    void destroyChildren() noexcept;
    // Steps both glides and hands the new times to the lines; false while the
    // block passes its input through.
    bool glide() noexcept;

    kDelay* left = nullptr;
    kDelay* right = nullptr;
    float time = 0.0f;
    float spread = 0.0f;
    float smoothedLeft = 0.0f;
    float smoothedRight = 0.0f;
    // The glide's step factor, derived again only after sampleRate changed
    // (it costs a division).
    CachedInputs<1> glideRate;
    float glideStepFactor = 0.0f;
};
