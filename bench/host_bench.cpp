// Cost per stereo frame of processReplacing in 512-frame blocks through the
// VST 2.x interface at the defaults, next to the processor's own
// processBlock in the same run (adapter_ratio: the adapter's share; at most
// 1.05) and, when it is installed, Debian's Dragonfly Room reverb at its
// defaults through the same host (peer_ratio: our cost over the peer's at
// 44.1 kHz; the goal is at most 0.6). Times are ns per frame.

#include "plugin/AudioFilterBase.h"
#include "tools/VstHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef OV_PLUGIN_PATH
#error "OV_PLUGIN_PATH must name the built plug-in binary"
#endif

namespace
{
constexpr float sampleRate = 44100.0f;
constexpr int blockFrames = 512;
constexpr const char* peerPath = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";

struct NoiseBlock
{
    NoiseBlock()
        : left(blockFrames), right(blockFrames), outLeft(blockFrames), outRight(blockFrames)
    {
        std::uint32_t state = 12345u;
        for (auto* channel : {&left, &right})
            for (float& v : *channel)
            {
                state = state * 1664525u + 1013904223u;
                v = 0.5f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
            }
    }

    std::vector<float> left, right, outLeft, outRight;
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
};

// Seconds one call of f takes.
template <typename F>
double secondsOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct HostedPlugin
{
    explicit HostedPlugin(const std::string& path)
        : library(path), instance(ovhost::PluginInstance::create(library))
    {
        if (instance != nullptr)
            instance->start(sampleRate, blockFrames);
    }

    double processBlock()
    {
        return secondsOf([this] { instance->process(block.inputs, block.outputs, blockFrames); });
    }

    ovhost::PluginLibrary library;
    std::unique_ptr<ovhost::PluginInstance> instance;
    NoiseBlock block;
};

// The three take turns block by block, so a machine that gets busier or
// quieter during the run weighs on all of them alike.
void BM_BlocksOf512(benchmark::State& state)
{
    std::unique_ptr<juce::AudioProcessor> created(createPluginFilter());
    auto* processor = dynamic_cast<AudioFilterBase*>(created.get());
    HostedPlugin plugin(OV_PLUGIN_PATH);
    std::unique_ptr<HostedPlugin> peer;
    if (std::filesystem::exists(peerPath))
        peer = std::make_unique<HostedPlugin>(peerPath);
    if (processor == nullptr || plugin.instance == nullptr ||
        (peer != nullptr && peer->instance == nullptr))
    {
        state.SkipWithError("a plug-in could not be set up");
        return;
    }

    processor->prepareToPlay(sampleRate, blockFrames);
    NoiseBlock direct;
    const juce::AudioBuffer<float> input(direct.inputs, 2, blockFrames);
    juce::AudioBuffer<float> output(direct.outputs, 2, blockFrames);
    juce::MidiBuffer midi;

    double processorSeconds = 0.0, pluginSeconds = 0.0, peerSeconds = 0.0;
    for (auto _ : state)
    {
        processorSeconds += secondsOf([&] { processor->processBlock(input, output, false, midi); });
        pluginSeconds += plugin.processBlock();
        if (peer != nullptr)
            peerSeconds += peer->processBlock();
        benchmark::DoNotOptimize(direct.outLeft.data());
    }

    const double frames = static_cast<double>(state.iterations()) * blockFrames;
    state.counters["processor_ns"] = processorSeconds * 1e9 / frames;
    state.counters["plugin_ns"] = pluginSeconds * 1e9 / frames;
    state.counters["adapter_ratio"] = pluginSeconds / processorSeconds;
    if (peer != nullptr)
    {
        state.counters["peer_ns"] = peerSeconds * 1e9 / frames;
        state.counters["peer_ratio"] = pluginSeconds / peerSeconds;
    }
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    if (!std::filesystem::exists(peerPath))
        std::printf("%s is not installed: the peer is not timed\n", peerPath);

    benchmark::RegisterBenchmark("BM_BlocksOf512", BM_BlocksOf512)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
