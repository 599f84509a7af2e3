#pragma once

// Base of every signal-processing block. Blocks form a tree of owned objects
// rooted in the one kReverb the processor holds; a parent drives a child
// through the two virtual process operations, one call per sample frame.
class kEffect
{
public:
    kEffect() noexcept = default;
    virtual ~kEffect() = default;

    kEffect(const kEffect&) = delete;
    kEffect& operator=(const kEffect&) = delete;

    // One mono sample in, one out; the base passes it through.
    virtual float processSample(float x) noexcept { return x; }

    // A stereo frame (left, right) processed in place; returns the pointer it
    // was given. Every caller passes 2 channels and no block reads the count.
    virtual float* processFrame(float* frame, int numChannels) noexcept
    {
        static_cast<void>(numChannels);
        return frame;
    }

    void setBypass(bool shouldBypass) noexcept { bypass = shouldBypass; }

    // Stores the rate in this block only: children keep computing at 44100 Hz.
    void setSampleRate(float newSampleRate) noexcept { sampleRate = newSampleRate; }

    bool isBypassed() const noexcept { return bypass; }
    float getSampleRate() const noexcept { return sampleRate; }

protected:
    bool bypass = false;
    float sampleRate = 44100.0f;
};

// Deletes an owned child block through its virtual destructor and forgets it;
// a null child is skipped.
template <class Block>
void deleteChild(Block*& child) noexcept
{
    delete child;
    child = nullptr;
}
