// Cost of DemoJuceFilter::processBlock on 512-frame blocks at the default
// parameters, per stereo frame, next to the bare engine (kReverb driven with
// the same settings and the same noise). The comparison interleaves the two
// block by block, so both see the same machine state; its overhead_percent
// is what the processor adds to the engine's cost per frame.
#include "engine/Reverb.h"
#include "plugin/DemoJuceFilter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace
{
constexpr int blockFrames = 512;

juce::AudioBuffer<float> noise()
{
    // The left channel is filled first and the generator runs on into the right, so the two
    // channels carry different samples.
    juce::AudioBuffer<float> buffer(2, blockFrames);
    // The fixed seed gives the same noise in each run and to each benchmark, so their costs can be
    // compared.
    std::uint32_t state = 12345u;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockFrames; ++i)
        {
            // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
            state = state * 1664525u + 1013904223u;
            // The shift keeps the top 24 bits, which a float holds exactly. Dividing by 2^23 and
            // subtracting 1 maps them to -1 up to just below 1: 12582912 becomes 1.5 and then 0.5.
            buffer.setSample(channel, i, static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
        }
    return buffer;
}

// The engine at the settings the processor's defaults map to.
void configureAtDefaults(kReverb& reverb) noexcept
{
    // These values are written out by hand, so a change to the processor's defaults has to be
    // repeated here, or the two sides of the comparison do different work.
    reverb.setEarlySize(24.0f);
    reverb.setLateSize(12.0f);
    reverb.setDiffusion(0.5f);
    reverb.setDecay(30.0f);
    reverb.setListener(0.5f);
}

// The engine works in place on one interleaved pair, so each frame is gathered from the separate
// channels and scattered again afterwards. That copying counts as engine time, and the input stays
// unchanged for the next iteration.
void engineBlock(kReverb& reverb, const juce::AudioBuffer<float>& input,
                 juce::AudioBuffer<float>& output) noexcept
{
    const float* inLeft = input.getReadPointer(0);
    const float* inRight = input.getReadPointer(1);
    float* outLeft = output.getWritePointer(0);
    float* outRight = output.getWritePointer(1);
    for (int i = 0; i < blockFrames; ++i)
    {
        float frame[2] = {inLeft[i], inRight[i]};
        reverb.processFrame(frame, 2);
        outLeft[i] = frame[0];
        outRight[i] = frame[1];
    }
}

double secondsOf(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void setPerFrame(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * blockFrames);
    // The rate is frames per second of measured time, and kInvert turns it into seconds per frame:
    // 512 frames in 25.6 microseconds give 5e-8, which is 50 ns.
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations() * blockFrames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ProcessBlock(benchmark::State& state)
{
    DemoJuceFilter filter;
    filter.prepareToPlay(44100.0, blockFrames);
    const auto input = noise();
    juce::AudioBuffer<float> output(2, blockFrames);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        filter.processBlock(input, output, false, midi);
        benchmark::DoNotOptimize(output.getReadPointer(0));
        // Makes the compiler treat the samples written to the output as used, so the work cannot
        // be dropped.
        benchmark::ClobberMemory();
    }
    setPerFrame(state);
}
BENCHMARK(BM_ProcessBlock)->Unit(benchmark::kMicrosecond);

void BM_BareEngine(benchmark::State& state)
{
    kReverb reverb;
    configureAtDefaults(reverb);
    const auto input = noise();
    juce::AudioBuffer<float> output(2, blockFrames);

    for (auto _ : state)
    {
        engineBlock(reverb, input, output);
        benchmark::DoNotOptimize(output.getReadPointer(0));
        benchmark::ClobberMemory();
    }
    setPerFrame(state);
}
BENCHMARK(BM_BareEngine)->Unit(benchmark::kMicrosecond);

void BM_ProcessorOverEngine(benchmark::State& state)
{
    DemoJuceFilter filter;
    filter.prepareToPlay(44100.0, blockFrames);
    kReverb reverb;
    configureAtDefaults(reverb);
    const auto input = noise();
    juce::AudioBuffer<float> output(2, blockFrames);
    juce::MidiBuffer midi;

    std::chrono::steady_clock::duration processorTime{};
    std::chrono::steady_clock::duration engineTime{};
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        filter.processBlock(input, output, false, midi);
        benchmark::ClobberMemory();
        // One clock reading ends the processor's share and starts the engine's, so no time falls
        // between the two.
        const auto middle = std::chrono::steady_clock::now();
        engineBlock(reverb, input, output);
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();

        processorTime += middle - start;
        engineTime += end - middle;
        // Manual timing needs a time for each iteration. The one reported is the sum of both
        // halves; the counters below separate them.
        state.SetIterationTime(secondsOf(end - start));
    }

    const double frames = static_cast<double>(state.iterations()) * blockFrames;
    state.counters["processor_ns_per_frame"] = secondsOf(processorTime) * 1e9 / frames;
    state.counters["engine_ns_per_frame"] = secondsOf(engineTime) * 1e9 / frames;
    // With 60 ns for the processor and 50 ns for the engine this gives 20. It goes negative if the
    // processor's half measured faster.
    state.counters["overhead_percent"] =
        (secondsOf(processorTime) / secondsOf(engineTime) - 1.0) * 100.0;
}
BENCHMARK(BM_ProcessorOverEngine)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
