// Cost of kReverb::processFrame per stereo frame at the processor's default
// settings: on noise, on the silent tail after an impulse (where a reverb
// whose state decays into denormal numbers would slow down), and on bursts of
// noise between silences, where the tail passes through every level (where
// a cost that depends on the signal's level would show).
#include "engine/Reverb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr double kEngineRate = 44100.0;
constexpr int kBlockFrames = 512;

std::unique_ptr<kReverb> makeDefaultReverb()
{
    auto reverb = std::make_unique<kReverb>();
    reverb->setEarlySize(24.0f);
    reverb->setLateSize(12.0f);
    reverb->setDecay(30.0f);
    reverb->setDiffusion(0.5f);
    reverb->setListener(0.5f);
    return reverb;
}

std::vector<float> makeNoise(std::size_t frames)
{
    std::vector<float> noise(frames * 2);
    std::uint32_t state = 12345u;
    for (float& v : noise)
    {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    return noise;
}

// Processes one block and returns the seconds it took.
double timeBlock(kReverb& reverb, float* frames) noexcept
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlockFrames; ++i)
        reverb.processFrame(frames + 2 * i, 2);
    benchmark::DoNotOptimize(frames);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reports the time of processBlock alone (input preparation excluded) as ns
// per stereo frame and as the multiple of real time at 44.1 kHz.
class FrameTimer
{
public:
    explicit FrameTimer(benchmark::State& s) : state(s) {}

    void add(double seconds)
    {
        state.SetIterationTime(seconds);
        total += seconds;
        frames += kBlockFrames;
    }

    ~FrameTimer()
    {
        if (frames == 0 || total <= 0.0)
            return;
        state.counters["ns_per_frame"] = total * 1e9 / frames;
        state.counters["x_realtime"] = frames / kEngineRate / total;
    }

private:
    benchmark::State& state;
    double total = 0.0;
    double frames = 0.0;
};

void BM_ReverbNoise(benchmark::State& state)
{
    auto reverb = makeDefaultReverb();
    const std::size_t blocks = 64;
    const std::vector<float> noise = makeNoise(blocks * kBlockFrames);
    std::vector<float> buffer(kBlockFrames * 2);
    std::size_t block = 0;
    FrameTimer timer(state);
    for (auto _ : state)
    {
        std::copy_n(noise.begin() + static_cast<std::ptrdiff_t>(block * kBlockFrames * 2),
                    kBlockFrames * 2, buffer.begin());
        block = (block + 1) % blocks;
        timer.add(timeBlock(*reverb, buffer.data()));
    }
}

void BM_ReverbSilentTail(benchmark::State& state)
{
    auto reverb = makeDefaultReverb();
    float frame[2] = {1.0f, 1.0f};
    reverb->processFrame(frame, 2);
    // Five seconds on, the tail has decayed to the anti-denormal floor.
    std::vector<float> buffer(kBlockFrames * 2, 0.0f);
    for (int i = 0; i < 5 * 44100 / kBlockFrames; ++i)
    {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        timeBlock(*reverb, buffer.data());
    }
    FrameTimer timer(state);
    for (auto _ : state)
    {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        timer.add(timeBlock(*reverb, buffer.data()));
    }
}
// Half a second of noise, then a second and a half of silence, repeated.
void BM_ReverbBursts(benchmark::State& state)
{
    auto reverb = makeDefaultReverb();
    constexpr std::size_t noiseBlocks = 44100 / 2 / kBlockFrames;
    constexpr std::size_t cycleBlocks = 4 * noiseBlocks;
    const std::vector<float> noise = makeNoise(noiseBlocks * kBlockFrames);
    std::vector<float> buffer(kBlockFrames * 2);
    std::size_t block = 0;
    FrameTimer timer(state);
    for (auto _ : state)
    {
        if (block < noiseBlocks)
            std::copy_n(noise.begin() + static_cast<std::ptrdiff_t>(block * kBlockFrames * 2),
                        kBlockFrames * 2, buffer.begin());
        else
            std::fill(buffer.begin(), buffer.end(), 0.0f);
        block = (block + 1) % cycleBlocks;
        timer.add(timeBlock(*reverb, buffer.data()));
    }
}
} // namespace

BENCHMARK(BM_ReverbNoise)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReverbSilentTail)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReverbBursts)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
