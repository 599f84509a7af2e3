// Audio through the host interface: block sizes, in-place buffers, resume
// and suspend, sample-rate changes, bad pointers and two instances at once.

#include "HostTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using namespace hosttest;

constexpr std::size_t signalFrames = 3 * 4096 + 17;

class ProcessingTest : public PluginTest
{
protected:
    ProcessingTest() : left(signalFrames), right(signalFrames) { fillTestSignal(left, right); }

    // A fresh instance started at 44.1 kHz, rendering the whole signal.
    std::vector<float> reference(std::size_t blockSize = 512)
    {
        auto instance = newInstance();
        instance->start(44100.0f, 512);
        return render(*instance, left, right, blockSize);
    }

    std::vector<float> left, right;
};

// Fully dry, the output is the input bit for bit, so any frame the adapter
// drops, shifts or leaves unwritten at a block edge shows.
TEST_F(ProcessingTest, EveryBlockSizePassesEveryFrameThrough)
{
    std::vector<float> input = left;
    input.insert(input.end(), right.begin(), right.end());
    for (const std::size_t blockSize : {1u, 63u, 512u, 4096u, 5000u})
    {
        auto instance = newInstance();
        instance->start(44100.0f, static_cast<std::int32_t>(blockSize));
        instance->setParameter(5, 0.0f); // Dry-Wet
        EXPECT_TRUE(sameBits(render(*instance, left, right, blockSize), input)) << blockSize;
    }
}

// Wet, the processor applies its settings at the start of every block and
// the late reverb's modulation steps with them, so other block edges shift
// the late sound a little (under 1.5 % of the peak here); a lost or shifted
// block would differ by the size of the signal itself.
TEST_F(ProcessingTest, EveryBlockSizeGivesTheSameReverbWithinItsModulation)
{
    const auto expected = reference();
    const float peak = *std::max_element(expected.begin(), expected.end());
    ASSERT_GT(peak, 0.1f);
    for (const std::size_t blockSize : {1u, 63u, 4096u, 5000u})
    {
        auto instance = newInstance();
        instance->start(44100.0f, static_cast<std::int32_t>(blockSize));
        const auto output = render(*instance, left, right, blockSize);
        ASSERT_EQ(output.size(), expected.size());
        float largestDifference = 0.0f;
        for (std::size_t i = 0; i < output.size(); ++i)
            largestDifference = std::max(largestDifference, std::fabs(output[i] - expected[i]));
        EXPECT_LT(largestDifference, 0.05f * peak) << blockSize;
    }
}

TEST_F(ProcessingTest, TheOutputIsReverberated)
{
    const auto output = reference();
    // Well after the dry burst has ended, the reverb still rings.
    const std::vector<float> tail(output.begin() + 3000, output.begin() + 8000);
    EXPECT_GT(energyOf(tail), 1e-6);
    for (const float s : output)
        ASSERT_TRUE(std::isfinite(s));
}

TEST_F(ProcessingTest, AnEmptyBlockLeavesTheOutputAndTheStateAlone)
{
    plugin->start(44100.0f, 512);
    StereoBlock empty(16);
    std::fill(empty.outL.begin(), empty.outL.end(), 7.0f);
    std::fill(empty.outR.begin(), empty.outR.end(), 7.0f);
    plugin->process(empty.inputs, empty.outputs, 0);
    for (std::size_t i = 0; i < 16; ++i)
    {
        EXPECT_EQ(empty.outL[i], 7.0f);
        EXPECT_EQ(empty.outR[i], 7.0f);
    }
    EXPECT_TRUE(sameBits(render(*plugin, left, right, 512), reference()));
}

TEST_F(ProcessingTest, InPlaceBuffersGiveTheSameOutputAsSeparateOnes)
{
    plugin->start(44100.0f, 512);
    std::vector<float> l = left, r = right;
    for (std::size_t start = 0; start < signalFrames; start += 512)
    {
        const auto frames = std::min<std::size_t>(512, signalFrames - start);
        float* channels[] = {l.data() + start, r.data() + start};
        plugin->process(channels, channels, static_cast<std::int32_t>(frames));
    }
    l.insert(l.end(), r.begin(), r.end());
    EXPECT_TRUE(sameBits(l, reference()));
}

TEST_F(ProcessingTest, AudioBeforeResumeResumesFirst)
{
    plugin->open(44100.0f, 512); // no effMainsChanged
    EXPECT_TRUE(sameBits(render(*plugin, left, right, 512), reference()));
}

// The engine computes at 44.1 kHz whatever the host's rate and keeps its
// state across suspend and resume, so suspending, changing the rate and
// resuming midway, on the same block edges, must continue the very same
// output.
TEST_F(ProcessingTest, RateChangesWhileSuspendedContinueTheOutput)
{
    const auto expected = reference();
    const std::size_t half = 12 * 512;
    for (const float rate : {48000.0f, 96000.0f, 22050.0f, 0.0f, -1.0f})
    {
        auto instance = newInstance();
        instance->start(44100.0f, 512);
        const std::vector<float> l1(left.begin(), left.begin() + half),
            r1(right.begin(), right.begin() + half);
        const std::vector<float> l2(left.begin() + half, left.end()),
            r2(right.begin() + half, right.end());
        const auto first = render(*instance, l1, r1, 512);

        instance->suspend();
        instance->dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
        instance->dispatch(vst::effSetBlockSize, 0, 256);
        instance->resume();
        const auto second = render(*instance, l2, r2, 512);

        std::vector<float> joined(first.begin(), first.begin() + half);
        joined.insert(joined.end(), second.begin(), second.begin() + (signalFrames - half));
        joined.insert(joined.end(), first.begin() + half, first.end());
        joined.insert(joined.end(), second.begin() + (signalFrames - half), second.end());
        EXPECT_TRUE(sameBits(joined, expected)) << rate;
    }
}

TEST_F(ProcessingTest, RepeatedResumeAndSuspendAreHarmless)
{
    plugin->open(44100.0f, 512);
    for (int i = 0; i < 3; ++i)
    {
        plugin->resume();
        plugin->resume();
        plugin->suspend();
        plugin->suspend();
    }
    plugin->resume();
    EXPECT_TRUE(sameBits(render(*plugin, left, right, 512), reference()));
}

TEST_F(ProcessingTest, MissingBuffersAndNegativeCountsDoNotCrash)
{
    plugin->start(44100.0f, 512);
    StereoBlock block(64);
    fillTestSignal(block.inL, block.inR);
    const auto reset = [&block]
    {
        std::fill(block.outL.begin(), block.outL.end(), 5.0f);
        std::fill(block.outR.begin(), block.outR.end(), 5.0f);
    };
    const auto allEqual = [](const std::vector<float>& v, float x)
    { return std::all_of(v.begin(), v.end(), [x](float s) { return s == x; }); };

    // Nothing to write to, or nothing to read: silence wherever possible.
    reset();
    plugin->process(block.inputs, nullptr, 64);
    plugin->process(nullptr, block.outputs, 64);
    EXPECT_TRUE(allEqual(block.outL, 0.0f));
    EXPECT_TRUE(allEqual(block.outR, 0.0f));

    reset();
    float* oneInput[] = {block.inL.data(), nullptr};
    plugin->process(oneInput, block.outputs, 64);
    EXPECT_TRUE(allEqual(block.outL, 0.0f));
    EXPECT_TRUE(allEqual(block.outR, 0.0f));

    reset();
    float* oneOutput[] = {nullptr, block.outR.data()};
    plugin->process(block.inputs, oneOutput, 64);
    EXPECT_TRUE(allEqual(block.outR, 0.0f));

    reset();
    plugin->process(block.inputs, block.outputs, -1);
    plugin->process(block.inputs, block.outputs, INT32_MIN);
    EXPECT_TRUE(allEqual(block.outL, 5.0f));
    EXPECT_TRUE(allEqual(block.outR, 5.0f));
}

//==============================================================================
TEST_F(ProcessingTest, TwoInstancesKeepTheirOwnStateAndSound)
{
    auto wet = newInstance();
    wet->start(44100.0f, 512);
    wet->setParameter(5, 1.0f); // Dry-Wet
    wet->setParameter(2, 0.9f); // Decay
    plugin->start(44100.0f, 512);

    EXPECT_NE(&wet->effect(), &plugin->effect());
    EXPECT_EQ(plugin->getParameter(5), 0.5f);
    EXPECT_EQ(plugin->getParameter(2), 0.5f);

    // Interleaved blocks, as a host with two tracks runs them.
    std::vector<float> l1 = left, r1 = right, l2 = left, r2 = right;
    std::vector<float> outWet(2 * signalFrames), outPlain(2 * signalFrames);
    for (std::size_t start = 0; start < signalFrames; start += 512)
    {
        const auto frames =
            static_cast<std::int32_t>(std::min<std::size_t>(512, signalFrames - start));
        float* in1[] = {l1.data() + start, r1.data() + start};
        float* out1[] = {outWet.data() + start, outWet.data() + signalFrames + start};
        float* in2[] = {l2.data() + start, r2.data() + start};
        float* out2[] = {outPlain.data() + start, outPlain.data() + signalFrames + start};
        wet->process(in1, out1, frames);
        plugin->process(in2, out2, frames);
    }

    EXPECT_TRUE(sameBits(outPlain, reference()));

    auto alone = newInstance();
    alone->start(44100.0f, 512);
    alone->setParameter(5, 1.0f);
    alone->setParameter(2, 0.9f);
    EXPECT_TRUE(sameBits(outWet, render(*alone, left, right, 512)));

    // Closing one leaves the other working.
    wet.reset();
    EXPECT_EQ(plugin->text(vst::effGetEffectName), "OV-Reverb VX");
    StereoBlock block(64);
    fillTestSignal(block.inL, block.inR);
    plugin->process(block.inputs, block.outputs, 64);
}
} // namespace
