/*
 * Owns five blocks and sends each frame through them in series, with the early output tapped on
 * the way for the final mix. Setters forward their value at once, and diffusion and the shelf
 * corners go to both the early and the late block so that the two stay matched. The listener
 * position is the exception: it becomes two weights that are kept here. The blocks must exist
 * before any forwarding setter runs, because the pointers are used unchecked.
 */
#include "engine/Reverb.h"

#include "engine/EarlyReflections.h"
#include "engine/LateReverb.h"
#include "engine/PreDelay.h"
#include "engine/Shelf.h"
#include "engine/SignalFunctions.h"

namespace
{
constexpr int kStereo = 2;
} // namespace

kReverb::kReverb()
{
    try
    {
        preDelay = new kPreDelay;
        early = new kEarlyReflection;
        late = new kLateReflection;
        outputShelfLeft = new kShelf;
        outputShelfRight = new kShelf;
    }
    catch (...)
    {
        destroyChildren();
        throw;
    }
    bypass = false;
    setListener(0.5f);
    // Writes through all five pointers, so it has to come after the try block has succeeded.
    setDefaults();
}

kReverb::~kReverb()
{
    destroyChildren();
}

void kReverb::destroyChildren() noexcept
{
    deleteChild(preDelay);
    deleteChild(early);
    deleteChild(late);
    deleteChild(outputShelfLeft);
    deleteChild(outputShelfRight);
}

// Size, diffusion and decay are left as they are. The early and late shelf corners are given as
// notes, while the pre-delay time is in seconds, not the 0 to 1 scale of setPreDelay.
void kReverb::setDefaults() noexcept
{
    preDelay->setTime(0.006f);
    preDelay->setSpread(-0.32f);
    early->setSpread(-2.0f);
    late->setSpread(1.5f);
    early->setHighShelfFrequency(97.0f);
    late->setHighShelfFrequency(97.0f);
    early->setHighShelfGain(-1.2f);
    late->setHighShelfGain(-1.2f);
    early->setLowShelfFrequency(36.0f);
    late->setLowShelfFrequency(36.0f);
    early->setLowShelfGain(-0.7f);
    late->setLowShelfGain(-0.7f);
    late->setModulationRate(0.37f);
    late->setModulationDepth(0.39f);
    late->setDiffusionSpread(0.0f);
    early->setDiffusionSpread(0.0f);
    // kShelf takes hertz, so the notes are converted here: 102 becomes about 2960 Hz and 58,
    // further down, about 233 Hz.
    outputShelfLeft->setHighShelfFrequency(noteToHz(102.0f));
    outputShelfRight->setHighShelfFrequency(noteToHz(102.0f));
    outputShelfLeft->setHighShelfGain(-2.0f);
    outputShelfRight->setHighShelfGain(-2.0f);
    outputShelfLeft->setLowShelfFrequency(noteToHz(58.0f));
    outputShelfRight->setLowShelfFrequency(noteToHz(58.0f));
    outputShelfLeft->setLowShelfGain(-5.5f);
    outputShelfRight->setLowShelfGain(-5.5f);
}

float kReverb::processSample(float x) noexcept
{
    return x;
}

// The whole chain is inlined into this one call per frame: most blocks do a
// few operations per sample, and the calls between them cost as much.
[[gnu::flatten]] float* kReverb::processFrame(float* frame, int numChannels) noexcept
{
    // The count is ignored, so frame must hold two samples whatever the caller passes.
    static_cast<void>(numChannels);
    if (bypass) [[unlikely]]
        return frame;
    frame = preDelay->processFrame(frame, kStereo);
    frame = early->processFrame(frame, kStereo);
    // The early output is both the late block's input and a part of the mix, so it is copied
    // before the late block can write over the frame.
    const float earlyLeft = frame[0];
    const float earlyRight = frame[1];
    frame = late->processFrame(frame, kStereo);
    const ListenerWeights weights{earlyWeight, lateWeight};
    frame[0] = listenerMix(earlyLeft, frame[0], weights);
    frame[1] = listenerMix(earlyRight, frame[1], weights);
    // Running after the mix, these shelves colour the early and the late sound alike.
    frame[0] = outputShelfLeft->processSample(frame[0]);
    frame[1] = outputShelfRight->processSample(frame[1]);
    return frame;
}

void kReverb::setEarlySize(float note) noexcept
{
    early->setSize(note);
}

void kReverb::setLateSize(float note) noexcept
{
    late->setSize(note);
}

void kReverb::setDiffusion(float diffusion) noexcept
{
    early->setDiffusion(diffusion);
    late->setDiffusion(diffusion);
}

void kReverb::setDecay(float exponent) noexcept
{
    late->setDecay(exponent);
}

// Position 0 gives early 1 and late 0, 0.5 gives 0.75 to both, and 1 gives early 0 and late 1.
// processFrame reads the weights, not listener, so the three must change together.
void kReverb::setListener(float position) noexcept
{
    listener = position;
    const ListenerWeights weights = listenerWeights(position);
    earlyWeight = weights.early;
    lateWeight = weights.late;
}

void kReverb::setPreDelay(float v) noexcept
{
    // v = 1 means 0.25 s; the default of 0.006 s corresponds to v = 0.024.
    preDelay->setTime(0.25f * v);
}

void kReverb::setHighShelfFrequency(float v) noexcept
{
    // v = 0.5 is note 63.5. The output shelves keep their own corners.
    const float note = 127.0f * v;
    early->setHighShelfFrequency(note);
    late->setHighShelfFrequency(note);
}

void kReverb::setLowShelfFrequency(float v) noexcept
{
    const float note = 127.0f * v;
    early->setLowShelfFrequency(note);
    late->setLowShelfFrequency(note);
}
