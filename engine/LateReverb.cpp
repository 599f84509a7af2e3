/*
 * Produces the stereo late tail by running two tanks that feed each other while a slow oscillator
 * moves their delay times. For each frame the modulation advances first, then both tanks run, and
 * their loop outputs are stored for the next frame. The oscillator phase, the smoothed depth and
 * the two crossing values are the state that carries over between frames. Most setters convert
 * units where needed and forward to both tanks, while the modulation setters also step the
 * oscillator.
 */
#include "engine/LateReverb.h"

#include "engine/SignalFunctions.h"

namespace
{
constexpr float kDepthGlideTime = 0.05f;
// Phase offsets of the four taps, in cycles.
constexpr float kTapOffsets[kLateReflection::kNumTaps] = {0.125f, 0.25f, 0.375f, 0.5f};

// Offsets are in seconds: the first three belong to the tank's diffusers and the last to its loop
// delay.
void sendModulation(kLateDiff& tank, const float (&offsets)[kLateReflection::kNumTaps]) noexcept
{
    tank.setModulation0(offsets[0]);
    tank.setModulation1(offsets[1]);
    tank.setModulation2(offsets[2]);
    tank.setModulation3(offsets[3]);
}
} // namespace

kLateReflection::kLateReflection()
{
    bypass = false;
    // The return value is ignored on purpose: the call records the rate, and the factor is derived
    // next whatever it returned. Later frames can then trust the cached pair.
    depthGlideRate.changed(sampleRate);
    depthGlideFactor = glideFactor(kDepthGlideTime, sampleRate);
    phaseStepInputs.changed(modulationRate, sampleRate);
    phaseStep = phaseIncrement(modulationRate, sampleRate);
    try
    {
        left = new kLateDiff;
        right = new kLateDiff;
    }
    catch (...)
    {
        destroyChildren();
        throw;
    }
}

kLateReflection::~kLateReflection()
{
    destroyChildren();
}

void kLateReflection::destroyChildren() noexcept
{
    deleteChild(left);
    deleteChild(right);
}

float kLateReflection::processSample(float x) noexcept
{
    return x;
}

float* kLateReflection::processFrame(float* frame, int numChannels) noexcept
{
    static_cast<void>(numChannels);
    // Returning before the modulation step freezes the oscillator, the tanks and the crossing
    // values together, so the old tail continues from where it stopped when the size changes.
    if (bypass || size == kOffSize) [[unlikely]]
        return frame;
    updateModulation();
    frame[0] = left->processSample(frame[0] + rightToLeft);
    frame[1] = right->processSample(frame[1] + leftToRight);
    // Read only after both tanks have run, so neither side hears the other's current frame and the
    // order of the two calls above does not matter.
    leftToRight = left->getFeedbackOut();
    rightToLeft = right->getFeedbackOut();
    return frame;
}

void kLateReflection::updateModulation() noexcept
{
    if (depthGlideRate.changed(sampleRate)) [[unlikely]]
        depthGlideFactor = glideFactor(kDepthGlideTime, sampleRate);
    if (phaseStepInputs.changed(modulationRate, sampleRate)) [[unlikely]]
        phaseStep = phaseIncrement(modulationRate, sampleRate);
    // smoothToward, with its factor kept.
    const float depth = glideStep(modulationDepth, depthGlideFactor, &smoothedDepth);
    // The accumulators start equal and always take the same step, so they
    // always hold the same phase: advancePhase once, for every tap.
    const float p = advancePhaseBy(phaseStep, &lfoPhase[0]);
    for (int i = 1; i < kNumTaps; ++i)
        lfoPhase[i] = p;
    float toLeft[kNumTaps];
    float toRight[kNumTaps];
    for (int i = 0; i < kNumTaps; ++i)
    {
        // The taps sit an eighth of a cycle apart, so the delays within a tank do not move in
        // step. Negating the value for the right side lengthens its delays by as much as the
        // left's shorten.
        const float v = parabolicSine(wrapHalf(p + kTapOffsets[i])) * depth;
        toLeft[i] = leftModulation[i] = v;
        toRight[i] = rightModulation[i] = -v;
    }
    // Sent from the locals: as far as the compiler knows, the members above
    // could alias the tanks, and would be read back from memory.
    sendModulation(*left, toLeft);
    sendModulation(*right, toRight);
}

void kLateReflection::resizeTanks() noexcept
{
    // A size of 40 with a spread of 3 gives tanks at 37 and 43. The tanks are resized even when
    // the size is the off value, which is compared before the spread is applied.
    left->setSize(size - spread);
    right->setSize(size + spread);
}

void kLateReflection::setSize(float note) noexcept
{
    size = note;
    resizeTanks();
}

void kLateReflection::setSpread(float notes) noexcept
{
    spread = notes;
    resizeTanks();
}

void kLateReflection::setDiffusion(float d) noexcept
{
    diffusion = d;
    left->setDiffusion(d);
    right->setDiffusion(d);
}

void kLateReflection::setDecay(float exponent) noexcept
{
    // An exponent of 0 gives 0.001 seconds and one of 50 about 21 seconds, so equal steps multiply
    // the decay time by equal ratios.
    const float seconds = static_cast<float>(0.001 * static_cast<double>(decayPow(exponent)));
    left->setDecayTime(seconds);
    right->setDecayTime(seconds);
}

void kLateReflection::setHighShelfFrequency(float note) noexcept
{
    left->setHighShelfFrequency(noteToHz(note));
    right->setHighShelfFrequency(noteToHz(note));
}

void kLateReflection::setHighShelfGain(float dB) noexcept
{
    left->setHighShelfGain(dB);
    right->setHighShelfGain(dB);
}

void kLateReflection::setLowShelfFrequency(float note) noexcept
{
    left->setLowShelfFrequency(noteToHz(note));
    right->setLowShelfFrequency(noteToHz(note));
}

void kLateReflection::setLowShelfGain(float dB) noexcept
{
    left->setLowShelfGain(dB);
    right->setLowShelfGain(dB);
}

void kLateReflection::setModulationRate(float hz) noexcept
{
    modulationRate = hz;
    // This steps the oscillator and the depth glide outside the frame loop, even while the block
    // is off, so repeated calls move the phase without any audio passing.
    updateModulation();
}

void kLateReflection::setModulationDepth(float ms) noexcept
{
    // The offset keeps the depth's glide from decaying into denormals.
    modulationDepth =
        static_cast<float>(static_cast<double>(ms) * 0.001 + static_cast<double>(1e-13f));
    updateModulation();
}

void kLateReflection::setDiffusionSpread(float weight) noexcept
{
    left->setDiffusionSpread(weight);
    right->setDiffusionSpread(weight);
    // The tanks' setDiffusion reads their spread, so the new spread has to be in place before the
    // stored diffusion is sent again.
    left->setDiffusion(diffusion);
    right->setDiffusion(diffusion);
}
