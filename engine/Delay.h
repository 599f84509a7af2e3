#pragma once

#include "engine/CachedInputs.h"
#include "engine/Effect.h"

#include <memory>

// A circular buffer of a fixed number of samples, allocated and zero-filled at
// construction. The delay time is in seconds and converted to samples with the
// line's own rate, so a new time applies at once, unsmoothed. The number of
// samples is a template argument so that the per-sample index arithmetic
// works with a constant; `length` holds the same number.
template <int numSamples>
class DelayLine : public kEffect
{
public:
    static constexpr int kLength = numSamples;

    float* processFrame(float* frame, int numChannels) noexcept override;

    float getDelayTime() const noexcept { return delayTime; }

protected:
    DelayLine();

    // Moves writeIndex to the next slot and returns it.
    int advance() noexcept
    {
        const int w = nextSlot(writeIndex);
        writeIndex = w;
        return w;
    }
    // The slot after w.
    static int nextSlot(int w) noexcept
    {
        if (w + 1 < kLength) [[likely]]
            return w + 1;
        return 0;
    }
    // Brings an index that is at most one length outside back into the line.
    static int wrap(int index) noexcept
    {
        if (index < 0)
            return index + kLength;
        if (index >= kLength)
            return index - kLength;
        return index;
    }
    // An index in (-length, length) brought into the line.
    static int wrapBelow(int index) noexcept { return index < 0 ? index + kLength : index; }

    // The line converts its time to samples when the time or the rate has
    // changed, not on every sample. A new time is seen as it is set; the rate
    // is checked on every sample, because setSampleRate is not virtual and
    // may be called on the line directly.
    bool timeDiffers(float seconds) const noexcept { return convertedTime.differs(seconds); }
    bool rateDiffers() const noexcept { return convertedRate.differs(sampleRate); }
    // Records the time and the rate that a conversion is about to use.
    void recordConversion() noexcept
    {
        convertedTime.record(delayTime);
        convertedRate.record(sampleRate);
    }

    float delayTime = 0.5f;
    std::unique_ptr<float[]> buffer;
    const int length = kLength;
    int writeIndex = 0; // the slot written last

private:
    // delayTime and sampleRate as last converted.
    CachedInputs<1> convertedTime;
    CachedInputs<1> convertedRate;
};

extern template class DelayLine<192000>;
extern template class DelayLine<960000>;

// Whole-sample delay: writes the input, then reads the sample D slots back.
class kDelay final : public DelayLine<192000>
{
public:
    kDelay();

    float processSample(float x) noexcept override;

    void setDelayTime(float seconds) noexcept
    {
        delayTime = seconds;
        if (timeDiffers(seconds))
            convertTime();
    }

private:
    // D from delayTime and sampleRate, clamped to the line.
    void convertTime() noexcept;

    int delaySamples = 0; // D, as of the last conversion
};

// Fractional delay: reads four taps around the delay, interpolates them with
// the Catmull-Rom cubic and only then writes the input, so the delay may move
// continuously. A delay time of exactly 0 holds the line still.
class kDelay4p final : public DelayLine<960000>
{
public:
    kDelay4p();

    float processSample(float x) noexcept override;

    void setDelayTime(float seconds) noexcept
    {
        delayTime = seconds;
        if (timeDiffers(seconds))
            convertTime();
    }

private:
    // n, t and stopped from delayTime and sampleRate; then the next output.
    void convertTime() noexcept;
    // The interpolation that a sample writing slot w reads (before its write).
    float interpolateFor(int w) const noexcept;

    // As of the last conversion: the delay in samples is tapSlot + frac,
    // with the taps read around the slot tapSlot back from the write.
    bool stopped = false; // a delay time of exactly 0 holds the line still
    int tapSlot = 0;      // n
    float frac = 0.0f;    // t
    // The next processed sample's output, interpolated one sample ahead: its
    // taps are already in the line (it reads before it writes), and only this
    // line writes them. Computing it early takes the interpolation, a long
    // chain of dependent steps, off the path from the line to its users.
    // Valid while tapSlot and frac hold; convertTime() computes it afresh.
    float nextOutput = 0.0f;
};

// Feedback comb on a kDelay: y[n] = x[n - D] + feedback * y[n - D - 1].
class kComb final : public kEffect
{
public:
    kComb();
    ~kComb() override;

    float processSample(float x) noexcept override;
    float* processFrame(float* frame, int numChannels) noexcept override;

    void setDelayTime(float seconds) noexcept;
    void setFeedback(float gain) noexcept { feedback = gain; }

private:
    float feedback = 0.0f;
    kDelay* delay = nullptr;
    float state = 0.0f;
};
