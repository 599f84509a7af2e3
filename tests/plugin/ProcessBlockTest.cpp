// Block processing: the parameter mapping onto the reverb, input selection,
// dry/wet mix, output gain, the buffer rules and buffers that share memory.
// Every comparison is exact: the arithmetic and its precision are fixed.
#include "PluginTestSupport.h"

#include "engine/Reverb.h"

#include <cmath>

using namespace plugintest;

namespace
{
using Buffer = juce::AudioBuffer<float>;

// Deterministic noise in -1..1, different on the two channels.
Buffer noise(int numSamples, std::uint32_t seed = 1)
{
    // The generator relies on unsigned wrap-around at 32 bits. Its state runs on from the first
    // channel into the second, which is what makes them differ. The top 24 bits fit a float
    // exactly, and dividing by 2^23 and subtracting 1 gives -1 up to just under 1. With seed 1 the
    // first state is 1015568748, its top bits are 3967065, and the sample is about -0.5271.
    Buffer buffer(2, numSamples);
    std::uint32_t state = seed;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
        {
            state = state * 1664525u + 1013904223u;
            buffer.setSample(channel, i, static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
        }
    return buffer;
}

// A new AudioBuffer has undefined contents, so every sample is written here. With zero channels
// the loops do nothing and the empty buffer is returned.
Buffer filled(int numChannels, int numSamples, float value)
{
    Buffer buffer(numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample(channel, i, value);
    return buffer;
}

// The shape is checked first so that the loops stay inside both buffers. Samples are compared as
// bits, so even a difference in the last place or in the sign of zero fails. A failed ASSERT
// leaves this helper but not the calling test.
void expectEqualSamples(const Buffer& actual, const Buffer& expected)
{
    ASSERT_EQ(actual.getNumChannels(), expected.getNumChannels());
    ASSERT_EQ(actual.getNumSamples(), expected.getNumSamples());
    for (int channel = 0; channel < actual.getNumChannels(); ++channel)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_EQ(bitsOf(actual.getSample(channel, i)), bitsOf(expected.getSample(channel, i)))
                << "channel " << channel << ", sample " << i << ": " << actual.getSample(channel, i)
                << " instead of " << expected.getSample(channel, i);
}

// Runs one block in replace mode into an output as long as the input. The filter keeps its reverb
// state between calls, so successive calls on one filter act as successive blocks of a stream and
// their order matters.
Buffer process(DemoJuceFilter& filter, const Buffer& input)
{
    Buffer output = filled(2, input.getNumSamples(), 0.0f);
    juce::MidiBuffer midi;
    filter.processBlock(input, output, false, midi);
    return output;
}

// The reverb as the processor should drive it: the mapped settings set before
// every block, then one frame at a time.
struct ReverbSettings
{
    // These are values after mapping, not the 0..1 parameters. The expected cases below fit
    // earlyNote = 60 - 72 x early size, lateNote = 48 - 72 x late size and decayExponent = 60 x
    // decay, while diffusion and listener pass through unchanged.
    float earlyNote;
    float lateNote;
    float diffusion;
    float decayExponent;
    float listener;
};

// Holds a reverb of its own whose state carries over from block to block. To stay comparable it
// needs the same blocks, in the same order, as the filter under test.
class ReferenceReverb final
{
public:
    explicit ReferenceReverb(const ReverbSettings& s) : settings(s) {}

    // The wet pair for each frame of the (already selected) input.
    Buffer block(const Buffer& input)
    {
        reverb.setEarlySize(settings.earlyNote);
        reverb.setLateSize(settings.lateNote);
        reverb.setDiffusion(settings.diffusion);
        reverb.setDecay(settings.decayExponent);
        reverb.setListener(settings.listener);
        reverb.setBypass(false);

        Buffer wet(2, input.getNumSamples());
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            // processFrame works in place: the pair goes in as input and comes back as the wet
            // signal, so it is copied out of the buffer first and the const input stays intact.
            float frame[2] = {input.getSample(0, i), input.getSample(1, i)};
            reverb.processFrame(frame, 2);
            wet.setSample(0, i, frame[0]);
            wet.setSample(1, i, frame[1]);
        }
        return wet;
    }

private:
    kReverb reverb;
    ReverbSettings settings;
};

// What all parameters at 0.5 map to, for example 60 - 72 x 0.5 = 24 for the early note and 48 - 72
// x 0.5 = 12 for the late one.
constexpr ReverbSettings defaultSettings{24.0f, 12.0f, 0.5f, 30.0f, 0.5f};

// The gain of the power law with the single-precision base widened.
float gainAt(float volume)
{
    // The exponent is the gain in decibels, computed in single precision and then widened; pow
    // runs in double and the result is rounded to float once. Volume 0.5 gives exponent 0 and a
    // gain of exactly 1, volume 1.0 gives 12 and about 3.981. Changing where the rounding happens
    // could alter the last bit and break the exact comparisons.
    return static_cast<float>(
        std::pow(1.1220200061798096, static_cast<double>(24.0f * volume - 12.0f)));
}

// The input as the selection switches leave it.
Buffer selected(const Buffer& input, int source) // 0 stereo, 1 left, 2 right
{
    // Starts from a copy and reads from the original, so source 0 needs no work and the other two
    // overwrite just the channel that was not selected.
    Buffer result(input);
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        if (source == 1)
            result.setSample(1, i, input.getSample(0, i));
        if (source == 2)
            result.setSample(0, i, input.getSample(1, i));
    }
    return result;
}
} // namespace

TEST(ProcessBlock, SwitchedOffTheOutputIsTheSelectedInputAtUnityGain)
{
    struct Case
    {
        float onOff;
        float volume;
        float left;
        float right;
        int source;
    };
    // Both 0.999 and 2.0 have to count as off, so the switch is not a simple threshold. Volumes
    // 1.0 and 0.0 would mean gains of about 3.98 and 0.25; unity output therefore shows that the
    // gain is skipped along with the reverb.
    const Case cases[] = {
        {0.999f, 1.0f, 0.0f, 0.0f, 0}, {0.999f, 0.0f, 0.0f, 0.0f, 0}, {0.5f, 1.0f, 1.0f, 0.0f, 1},
        {0.0f, 0.2f, 0.0f, 1.0f, 2},   {2.0f, 0.5f, 0.0f, 0.0f, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "on " << c.onOff << ", volume " << c.volume);
        DemoJuceFilter filter;
        filter.setParameter(onOffParam, c.onOff);
        filter.setParameter(volumeParam, c.volume);
        filter.setParameter(leftOnOffParam, c.left);
        filter.setParameter(rightOnOffParam, c.right);

        // Later blocks would reveal a reverb tail from earlier ones leaking into the output.
        for (std::uint32_t block = 1; block <= 3; ++block)
        {
            const Buffer input = noise(256, block);
            expectEqualSamples(process(filter, input), selected(input, c.source));
        }
    }
}

TEST(ProcessBlock, OutputGainFollowsTheVolumeInDecibels)
{
    struct Case
    {
        float volume;
        float displayedGain; // to the digits shown; the exact value is the power law's
    };
    // Literal gains that do not depend on gainAt, so a mistake shared by the helper and the
    // processor would still be noticed.
    const Case cases[] = {{0.0f, 0.2511845f}, {0.5f, 1.0f}, {1.0f, 3.981138f}, {0.25f, 0.5011831f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        DemoJuceFilter filter;
        filter.setParameter(volumeParam, c.volume);
        filter.setParameter(dryWetParam, 0.0f); // dry only: the output is gain x input

        const Buffer output = process(filter, filled(2, 64, 1.0f));
        // The exact comparison pins the rounding, while the tolerance below allows for the seven
        // digits of the literals.
        expectEqualSamples(output, filled(2, 64, gainAt(c.volume)));
        EXPECT_NEAR(output.getSample(0, 0), c.displayedGain, 5.0e-7f);
    }

    // The volume keeps its default 0.5, so the exponent is 24 x 0.5 - 12 = 0.
    DemoJuceFilter filter;
    filter.setParameter(dryWetParam, 0.0f);
    const Buffer output = process(filter, filled(2, 8, 1.0f));
    EXPECT_EQ(output.getSample(0, 0), 1.0f) << "0 dB must be exactly 1";
}

TEST(ProcessBlock, InputSelectionIsReadForEveryFrameLeftWinning)
{
    struct Case
    {
        float left;
        float right;
        float stereo;
        int source;
    };
    // Any non-zero left value selects left, even -1.0 or 0.5, and whatever the right switch says.
    // Right counts when left is zero. The stereo switch changes nothing: the last two rows differ
    // in it alone and both expect the input unchanged.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1}, {1.0f, 0.0f, 0.0f, 1}, {0.5f, 0.0f, 1.0f, 1}, {-1.0f, 0.0f, 0.0f, 1},
        {0.0f, 0.5f, 1.0f, 2}, {0.0f, 1.0f, 0.0f, 2}, {0.0f, 0.0f, 0.0f, 0}, {0.0f, 0.0f, 1.0f, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.stereo);
        DemoJuceFilter filter;
        filter.setParameter(leftOnOffParam, c.left);
        filter.setParameter(rightOnOffParam, c.right);
        filter.setParameter(stereoOnOffParam, c.stereo);
        // Dry only and at the default volume, whose gain is exactly 1, so the output can be
        // compared with the selected input bit for bit.
        filter.setParameter(dryWetParam, 0.0f);

        const Buffer input = noise(128);
        expectEqualSamples(process(filter, input), selected(input, c.source));
    }
}

TEST(ProcessBlock, FullyWetOutputIsTheReverbDrivenByTheMappedSettings)
{
    struct Case
    {
        float earlySize, lateSize, diffusion, decay, listener;
        ReverbSettings expected;
    };
    // The middle, both ends and one set of uneven values. In the last row 0.3f is slightly above
    // 0.3, so 60 - 72 x 0.3f in double is about 38.3999991, and the nearest float is 38.3999977.
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, defaultSettings},
        {0.0f, 0.0f, 0.2f, 1.0f, 0.0f, {60.0f, 48.0f, 0.2f, 60.0f, 0.0f}},
        {1.0f, 1.0f, 1.0f, 0.0f, 1.0f, {-12.0f, -24.0f, 1.0f, 0.0f, 1.0f}},
        // The size mappings round once from double: single precision would
        // give 38.400002 and -2.3999977.
        {0.3f,
         0.7f,
         0.5f,
         0.3f,
         0.25f,
         {38.39999771118164f, -2.3999991416931152f, 0.5f, 18.0f, 0.25f}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.earlySize << " " << c.lateSize);
        DemoJuceFilter filter;
        filter.setParameter(earlySizeParam, c.earlySize);
        filter.setParameter(lateSizeParam, c.lateSize);
        filter.setParameter(diffusionParam, c.diffusion);
        filter.setParameter(decayParam, c.decay);
        filter.setParameter(listenerParam, c.listener);
        // Full wet together with the default unity gain removes the dry part and the scaling,
        // leaving the reverb alone to compare.
        filter.setParameter(dryWetParam, 1.0f);

        // Created once per case, outside the block loop, so its state advances in step with the
        // filter's through all three blocks.
        ReferenceReverb reference(c.expected);
        for (std::uint32_t block = 1; block <= 3; ++block)
        {
            const Buffer input = noise(300, block);
            expectEqualSamples(process(filter, input), reference.block(input));
        }
    }
}

TEST(ProcessBlock, PartlyWetMixesTheSelectedInputWithTheReverbInSinglePrecision)
{
    const float mix = 0.3f;
    const float volume = 0.8f;
    DemoJuceFilter filter;
    filter.setParameter(dryWetParam, mix);
    filter.setParameter(volumeParam, volume);
    filter.setParameter(leftOnOffParam, 1.0f);

    ReferenceReverb reference(defaultSettings);
    for (std::uint32_t block = 1; block <= 2; ++block)
    {
        // The reference and the dry part receive the input after left selection, while the filter
        // below gets the same noise unselected and has to do the selection itself.
        const Buffer input = selected(noise(200, block), 1);
        const Buffer wet = reference.block(input);

        // Follows the processor's order of operations: wet and dry products are added first, then
        // the sum is multiplied by the gain. Applying the gain to each part separately is equal on
        // paper but can round differently, and the comparison is exact.
        Buffer expected(2, input.getNumSamples());
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                expected.setSample(
                    channel, i,
                    (mix * wet.getSample(channel, i) + input.getSample(channel, i) * (1.0f - mix)) *
                        gainAt(volume));

        expectEqualSamples(process(filter, noise(200, block)), expected);
    }
}

TEST(ProcessBlock, TheReverbKeepsItsStateAcrossBlocks)
{
    // Two fresh filters with the same settings start from the same reverb state, so the block size
    // is the single difference between them.
    DemoJuceFilter whole;
    DemoJuceFilter split;
    const Buffer input = noise(512);

    const Buffer expected = process(whole, input);

    Buffer firstHalf(2, 256);
    Buffer secondHalf(2, 256);
    for (int channel = 0; channel < 2; ++channel)
    {
        firstHalf.copyFrom(channel, 0, input, channel, 0, 256);
        secondHalf.copyFrom(channel, 0, input, channel, 256, 256);
    }
    // The first half has to be processed before the second, whose output contains the reverb of
    // what came before. A reset at the block boundary would alter the samples from 256 on.
    const Buffer a = process(split, firstHalf);
    const Buffer b = process(split, secondHalf);

    Buffer joined(2, 512);
    for (int channel = 0; channel < 2; ++channel)
    {
        joined.copyFrom(channel, 0, a, channel, 0, 256);
        joined.copyFrom(channel, 256, b, channel, 0, 256);
    }
    expectEqualSamples(joined, expected);
}

TEST(ProcessBlock, TheHostSampleRateDoesNotChangeTheSound)
{
    DemoJuceFilter at44100;
    DemoJuceFilter at96000;
    // The reverb advances by frames, not by seconds: preparing for 44100 or 96000 must leave every
    // output bit the same.
    at44100.prepareToPlay(44100.0, 512);
    at96000.prepareToPlay(96000.0, 512);

    const Buffer input = noise(400);
    expectEqualSamples(process(at96000, input), process(at44100, input));
}

TEST(ProcessBlock, BuffersWithoutTwoChannelsAreClearedInReplaceModeAndLeftInAccumulateMode)
{
    struct Case
    {
        int inputChannels;
        int outputChannels;
        bool accumulate;
    };
    // Both buffers need exactly two channels, so having more is refused just like having fewer.
    // Each row breaks the rule on at least one side.
    const Case cases[] = {
        {1, 2, false}, {2, 1, false}, {3, 2, false}, {2, 3, false},
        {0, 2, false}, {1, 2, true},  {2, 1, true},  {3, 3, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.inputChannels << " in, " << c.outputChannels
                                        << " out, accumulate " << c.accumulate);
        DemoJuceFilter filter;
        const Buffer input = filled(c.inputChannels, 32, 0.5f);
        // The 7.0 serves as a marker: it differs from the cleared value 0.0 and from the input
        // 0.5, so clearing, leaving alone and processing can be told apart.
        Buffer output = filled(c.outputChannels, 32, 7.0f);
        juce::MidiBuffer midi;

        filter.processBlock(input, output, c.accumulate, midi);

        expectEqualSamples(output, filled(c.outputChannels, 32, c.accumulate ? 7.0f : 0.0f));
    }
}

TEST(ProcessBlock, AZeroLengthBlockLeavesTheOutputAlone)
{
    for (const bool accumulate : {false, true})
    {
        DemoJuceFilter filter;
        // The output has 16 samples although the input has none. Even in replace mode they stay at
        // 7.0, since the input's length decides how much is written.
        const Buffer input(2, 0);
        Buffer output = filled(2, 16, 7.0f);
        juce::MidiBuffer midi;

        filter.processBlock(input, output, accumulate, midi);

        expectEqualSamples(output, filled(2, 16, 7.0f));
    }
}

TEST(ProcessBlock, AccumulateModeAddsTheResultToTheOutput)
{
    // One filter per mode, both fed the same blocks, so their reverb states stay equal and the
    // results differ by the addition alone.
    DemoJuceFilter replacing;
    DemoJuceFilter accumulating;
    for (std::uint32_t block = 1; block <= 2; ++block)
    {
        const Buffer input = noise(256, block);
        // The offset of 100 in the seed keeps the existing output different from the input, so
        // mixing up the two buffers would show.
        const Buffer existing = noise(256, block + 100);
        const Buffer result = process(replacing, input);

        // Works on a copy because accumulating overwrites the buffer, and the original samples are
        // needed again for the expected sums.
        Buffer output(existing);
        juce::MidiBuffer midi;
        accumulating.processBlock(input, output, true, midi);

        Buffer expected(2, 256);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 256; ++i)
                expected.setSample(channel, i,
                                   existing.getSample(channel, i) + result.getSample(channel, i));
        expectEqualSamples(output, expected);
    }
}

TEST(ProcessBlock, BuffersThatShareMemoryGiveTheResultOfSeparateOnes)
{
    // Left selection makes each frame read the left input for both channels.
    for (const float leftSelect : {0.0f, 1.0f})
    {
        SCOPED_TRACE(leftSelect);
        // Each memory layout gets its own filter. Sharing one would feed it the same block several
        // times and advance its reverb state out of step with the reference.
        DemoJuceFilter separate;
        DemoJuceFilter inPlace;
        DemoJuceFilter sameMemory;
        DemoJuceFilter crossed;
        for (auto* filter : {&separate, &inPlace, &sameMemory, &crossed})
            filter->setParameter(leftOnOffParam, leftSelect);

        // The second block also checks the state left by the first: input overwritten too early
        // would have entered the reverb and would still be heard here.
        for (std::uint32_t block = 1; block <= 2; ++block)
        {
            const Buffer input = noise(256, block);
            const Buffer expected = process(separate, input);
            juce::MidiBuffer midi;

            // One buffer through JUCE's in-place form.
            Buffer one(input);
            inPlace.processBlock(one, midi);
            expectEqualSamples(one, expected);

            // Two buffer objects over the same channel memory.
            Buffer memory(input);
            // Buffers built from channel pointers refer to this memory without owning it, so the
            // memory object has to outlive them, and the result can be read from it directly.
            float* const channels[] = {memory.getWritePointer(0), memory.getWritePointer(1)};
            const Buffer in(channels, 2, 256);
            Buffer out(channels, 2, 256);
            sameMemory.processBlock(in, out, false, midi);
            expectEqualSamples(memory, expected);

            // The output's left channel is the input's right one and the
            // other way round.
            Buffer swapped(input);
            // Writing the left output of a frame overwrites that frame's right input, and the
            // reverse. Both input samples therefore have to be read before either output is
            // written.
            float* const inChannels[] = {swapped.getWritePointer(0), swapped.getWritePointer(1)};
            float* const outChannels[] = {swapped.getWritePointer(1), swapped.getWritePointer(0)};
            const Buffer crossedIn(inChannels, 2, 256);
            Buffer crossedOut(outChannels, 2, 256);
            crossed.processBlock(crossedIn, crossedOut, false, midi);
            // The left result was written to channel 1 of the shared memory and the right one to
            // channel 0, so they are exchanged before the comparison.
            Buffer unswapped(2, 256);
            unswapped.copyFrom(0, 0, swapped, 1, 0, 256);
            unswapped.copyFrom(1, 0, swapped, 0, 0, 256);
            expectEqualSamples(unswapped, expected);
        }
    }
}

TEST(ProcessBlock, OutputBeyondTheInputIsUntouchedAndAShortOutputIsNotOverrun)
{
    // Three fresh filters receive the same input, so the length of the output buffer is the one
    // thing that varies.
    DemoJuceFilter reference;
    DemoJuceFilter longOutput;
    DemoJuceFilter shortOutput;
    const Buffer input = noise(64);
    const Buffer expected = process(reference, input);
    juce::MidiBuffer midi;

    // Frames 0 to 63 get the result, and the marker 7.0 has to survive in frames 64 to 99.
    Buffer wide = filled(2, 100, 7.0f);
    longOutput.processBlock(input, wide, false, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(wide.getSample(channel, i), i < 64 ? expected.getSample(channel, i) : 7.0f)
                << channel << " " << i;

    // With 64 input frames and room for 40, processing covers the shorter length, and those 40
    // frames match the start of the full result.
    Buffer narrow = filled(2, 40, 7.0f);
    shortOutput.processBlock(input, narrow, false, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(narrow.getSample(channel, i), expected.getSample(channel, i));
}
