/*
 * Turns a stereo frame into early reflections with one independent chain per side, each running
 * three diffusers in series and then a shelf. Settings travel down the same tree: the stereo block
 * shifts the size by its spread, turns shelf corners from notes into Hz and remembers the
 * diffusion, which the channels do not keep. A new spread counts only once the size is set again,
 * so set the spread first.
 */
#include "engine/EarlyReflections.h"

#include "engine/SignalFunctions.h"

namespace
{
// Notes above the size note of the first, second and third diffuser.
constexpr float kEarlyDelayNotes[kEarlyDiff::kNumDiffusers] = {8.0f, 4.0f, 0.0f};
} // namespace

kEarlyDiff::kEarlyDiff()
{
    bypass = false;
    // A throw partway leaves the later pointers null, and the cleanup skips those while freeing
    // the blocks already made.
    try
    {
        for (auto*& diffuser : diffusers)
            diffuser = new kDiffDelay;
        shelf = new kShelf;
    }
    catch (...)
    {
        destroyChildren();
        throw;
    }
    diffusionSpread = 0.0f;
}

kEarlyDiff::~kEarlyDiff()
{
    destroyChildren();
}

void kEarlyDiff::destroyChildren() noexcept
{
    for (auto*& diffuser : diffusers)
        deleteChild(diffuser);
    deleteChild(shelf);
}

float kEarlyDiff::processSample(float x) noexcept
{
    if (bypass) [[unlikely]]
        return x;
    float y = x;
    for (auto* diffuser : diffusers)
        y = diffuser->processSample(y);
    return shelf->processSample(y);
}

float* kEarlyDiff::processFrame(float* frame, int numChannels) noexcept
{
    static_cast<void>(numChannels);
    return frame;
}

void kEarlyDiff::setSize(float note) noexcept
{
    size = note;
    updateDelays();
}

void kEarlyDiff::updateDelays() noexcept
{
    // A size of 40 gives the three lines the periods of notes 48, 44 and 40, which each line
    // truncates to whole samples.
    for (int i = 0; i < kNumDiffusers; ++i)
        diffusers[i]->setDelayTime(noteToPeriod(size + kEarlyDelayNotes[i]));
}

void kEarlyDiff::setDiffusion(float d) noexcept
{
    // A diffusion of 0.5 with a spread of 1 gives coefficients 0.6, 0.3 and 0.8; at 0.9 the first
    // and third would pass 1 and are clamped.
    setChainDiffusion(diffusers, d, diffusionSpread);
}

// The callable receives both kDiffDelay and kShelf, which share setter names but no common
// interface for them, so callers pass generic lambdas.
template <class Set>
void kEarlyDiff::forEachShelf(Set set) noexcept
{
    for (auto* diffuser : diffusers)
        set(*diffuser);
    set(*shelf);
}

void kEarlyDiff::setHighShelfFrequency(float hz) noexcept
{
    forEachShelf([hz](auto& block) { block.setHighShelfFrequency(hz); });
}

void kEarlyDiff::setHighShelfGain(float dB) noexcept
{
    forEachShelf([dB](auto& block) { block.setHighShelfGain(dB); });
}

void kEarlyDiff::setLowShelfFrequency(float hz) noexcept
{
    forEachShelf([hz](auto& block) { block.setLowShelfFrequency(hz); });
}

void kEarlyDiff::setLowShelfGain(float dB) noexcept
{
    forEachShelf([dB](auto& block) { block.setLowShelfGain(dB); });
}

kEarlyReflection::kEarlyReflection()
{
    bypass = false;
    size = 0.0f;
    spread = 0.0f;
    diffusion = 0.0f;
    try
    {
        left = new kEarlyDiff;
        right = new kEarlyDiff;
    }
    catch (...)
    {
        destroyChildren();
        throw;
    }
}

kEarlyReflection::~kEarlyReflection()
{
    destroyChildren();
}

void kEarlyReflection::destroyChildren() noexcept
{
    deleteChild(left);
    deleteChild(right);
}

float kEarlyReflection::processSample(float x) noexcept
{
    // The comparison is exact, so a size even slightly off 60 runs the channel. While it matches,
    // the lines keep their contents, which sound again once the size moves away.
    if (bypass || size == kOffSize) [[unlikely]]
        return x;
    return left->processSample(x);
}

float* kEarlyReflection::processFrame(float* frame, int numChannels) noexcept
{
    static_cast<void>(numChannels);
    // The bypass flag is not consulted here: only the top-level reverb's is
    // ever set.
    if (size == kOffSize) [[unlikely]]
        return frame;
    frame[0] = left->processSample(frame[0]);
    frame[1] = right->processSample(frame[1]);
    return frame;
}

void kEarlyReflection::setSize(float note) noexcept
{
    // A size of 50 with a spread of 2 puts the left side at 48 and the right at 52. The off test
    // reads this unshifted size, so a side that lands on 60 by its spread still runs.
    size = note;
    left->setSize(note - spread);
    right->setSize(note + spread);
}

void kEarlyReflection::setDiffusion(float d) noexcept
{
    // Kept because a later change of diffusion spread has to recompute the coefficients from it.
    diffusion = d;
    left->setDiffusion(d);
    right->setDiffusion(d);
}

void kEarlyReflection::setHighShelfFrequency(float note) noexcept
{
    const float hz = noteToHz(note);
    left->setHighShelfFrequency(hz);
    right->setHighShelfFrequency(hz);
}

void kEarlyReflection::setHighShelfGain(float dB) noexcept
{
    left->setHighShelfGain(dB);
    right->setHighShelfGain(dB);
}

void kEarlyReflection::setLowShelfFrequency(float note) noexcept
{
    const float hz = noteToHz(note);
    left->setLowShelfFrequency(hz);
    right->setLowShelfFrequency(hz);
}

void kEarlyReflection::setLowShelfGain(float dB) noexcept
{
    left->setLowShelfGain(dB);
    right->setLowShelfGain(dB);
}

void kEarlyReflection::setDiffusionSpread(float s) noexcept
{
    left->setDiffusionSpread(s);
    right->setDiffusionSpread(s);
    // The spread must reach both sides before this, since setDiffusion is what combines the two
    // into coefficients.
    left->setDiffusion(diffusion);
    right->setDiffusion(diffusion);
}
