/*
 * Turns one delay time and a spread into two gliding line times and runs frames through the two
 * lines. Both process methods start with glide(), which moves the smoothed times one step, sets
 * them on the lines and tells by its result whether the lines run. On false the input goes out as
 * it came and the lines are not fed.
 */
#include "engine/PreDelay.h"

#include "engine/SignalFunctions.h"

namespace
{
constexpr float kGlideTime = 0.05f;
// Kept on the stored glide states only, so they never decay into denormals.
constexpr float kGlideOffset = 1e-13f;

float glideFrom(float target, float k, float* smoothed) noexcept
{
    float next = *smoothed;
    glideStep(target, k, &next);
    *smoothed = next + kGlideOffset;
    return next;
}
} // namespace

kPreDelay::kPreDelay()
{
    bypass = false;
    glideRate.changed(sampleRate);
    glideStepFactor = glideFactor(kGlideTime, sampleRate);
    // A throwing constructor never reaches the destructor, so the catch block has to free a line
    // already built.
    try
    {
        left = new kDelay;
        right = new kDelay;
    }
    catch (...)
    {
        destroyChildren();
        throw;
    }
}

kPreDelay::~kPreDelay()
{
    destroyChildren();
}

void kPreDelay::destroyChildren() noexcept
{
    deleteChild(left);
    deleteChild(right);
}

bool kPreDelay::glide() noexcept
{
    if (bypass || time == 0.0f) [[unlikely]]
        return false;
    // A negative spread delays the left more: time 0.006 and spread -0.32 give 1.32 * 0.006 =
    // 0.00792 s left and 0.00408 s right.
    const float targetLeft = (1.0f - spread) * time;
    const float targetRight = (1.0f + spread) * time;
    if (glideRate.changed(sampleRate)) [[unlikely]]
        glideStepFactor = glideFactor(kGlideTime, sampleRate);
    const float newLeft = glideFrom(targetLeft, glideStepFactor, &smoothedLeft);
    const float newRight = glideFrom(targetRight, glideStepFactor, &smoothedRight);
    left->setDelayTime(newLeft);
    right->setDelayTime(newRight);
    return true;
}

float kPreDelay::processSample(float x) noexcept
{
    return glide() ? left->processSample(x) : x;
}

float* kPreDelay::processFrame(float* frame, int numChannels) noexcept
{
    static_cast<void>(numChannels);
    if (glide())
    {
        frame[0] = left->processSample(frame[0]);
        frame[1] = right->processSample(frame[1]);
    }
    return frame;
}
