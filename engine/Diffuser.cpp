/*
 * Recirculates samples through a delay line and then a shelf, keeping the shelf's output in
 * `state` until the next call adds it to the output. Both children are owned here, and the shelf
 * and delay-time setters pass straight through to them.
 */
#include "engine/Diffuser.h"

template <class Line>
AllpassDiffuser<Line>::AllpassDiffuser()
{
    bypass = false;
    // If the shelf's allocation throws, this class's destructor does not run, so the line already
    // built is freed here.
    try
    {
        delay = new Line;
        shelf = new kShelf;
    }
    catch (...)
    {
        destroyChildren();
        throw;
    }
}

template <class Line>
AllpassDiffuser<Line>::~AllpassDiffuser()
{
    destroyChildren();
}

template <class Line>
void AllpassDiffuser<Line>::destroyChildren() noexcept
{
    deleteChild(delay);
    deleteChild(shelf);
}

template <class Line>
float AllpassDiffuser<Line>::processSample(float x) noexcept
{
    if (bypass) [[unlikely]]
        return x;
    const float g = coefficient;
    // With g = 0.5 and an empty loop, an input of 1 gives y = -0.5 and feeds 0.75 to the line.
    const float y = (-g) * x + state;
    const float v = g * y + x;
    state = shelf->processSample(delay->processSample(v));
    return y;
}

template <class Line>
float* AllpassDiffuser<Line>::processFrame(float* frame, int numChannels) noexcept
{
    static_cast<void>(numChannels);
    return frame;
}

template <class Line>
void AllpassDiffuser<Line>::setDelayTime(float seconds) noexcept
{
    delay->setDelayTime(seconds);
}

template <class Line>
void AllpassDiffuser<Line>::setHighShelfFrequency(float hz) noexcept
{
    shelf->setHighShelfFrequency(hz);
}

template <class Line>
void AllpassDiffuser<Line>::setHighShelfGain(float dB) noexcept
{
    shelf->setHighShelfGain(dB);
}

template <class Line>
void AllpassDiffuser<Line>::setLowShelfFrequency(float hz) noexcept
{
    shelf->setLowShelfFrequency(hz);
}

template <class Line>
void AllpassDiffuser<Line>::setLowShelfGain(float dB) noexcept
{
    shelf->setLowShelfGain(dB);
}

// The member bodies are visible only in this file, so another line type needs its own
// instantiation here.
template class AllpassDiffuser<kDelay>;
template class AllpassDiffuser<kDelay4p>;
