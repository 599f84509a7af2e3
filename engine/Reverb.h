#pragma once

#include "engine/Effect.h"

class kPreDelay;
class kEarlyReflection;
class kLateReflection;
class kShelf;

// The complete stereo reverb: pre-delay, early reflections, a late reverb fed
// by the early reflections, the listener mix of early and late sound, and a
// shelf on each output channel. Building one allocates all of the engine's
// delay memory; processing allocates nothing.
class kReverb final : public kEffect
{
public:
    kReverb();
    ~kReverb() override;

    // Returns x unchanged: the reverb processes stereo frames only.
    float processSample(float x) noexcept override;
    float* processFrame(float* frame, int numChannels) noexcept override;

    // The fixed settings the processor does not drive; run by the constructor.
    void setDefaults() noexcept;

    void setEarlySize(float note) noexcept;
    void setLateSize(float note) noexcept;
    void setDiffusion(float diffusion) noexcept;
    void setDecay(float exponent) noexcept;
    void setListener(float position) noexcept;

    // Not driven by the processor.
    void setPreDelay(float v) noexcept;
    void setHighShelfFrequency(float v) noexcept;
    void setLowShelfFrequency(float v) noexcept;

    // Read-only views of the chain, for inspection.
    const kPreDelay& getPreDelay() const noexcept { return *preDelay; }
    const kEarlyReflection& getEarly() const noexcept { return *early; }
    const kLateReflection& getLate() const noexcept { return *late; }
    float getListener() const noexcept { return listener; }

private:
    void destroyChildren() noexcept;

    kPreDelay* preDelay = nullptr;
    kEarlyReflection* early = nullptr;
    kLateReflection* late = nullptr;
    kShelf* outputShelfLeft = nullptr;
    kShelf* outputShelfRight = nullptr;
    float listener = 0.5f;
    // The early and late weights of listener's mix, computed when it is set
    // rather than on every frame.
    float earlyWeight = 0.0f;
    float lateWeight = 0.0f;
};
