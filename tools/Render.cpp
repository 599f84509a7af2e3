/*
 * Renders a sound file or the built-in signal through the plug-in in fixed blocks and measures the
 * result. Input files, plug-in and parameter names are checked first, then the state is applied,
 * and then the sink is created. Each block passes from the source through the plug-in to the sink,
 * with one meter on the input and one on the output. When the source runs out, silence feeds the
 * plug-in for the length of the tail. The two meters together give the tail length in the summary.
 */
#include "tools/Render.h"

#include "tools/TestSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ovrender
{
void LevelMeter::add(const float* left, const float* right, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        const float level = std::max(std::fabs(left[i]), std::fabs(right[i]));
        // Both channels go into one sum, which is why rms() divides by twice the frame count: a
        // constant 0.5 on both sides adds 0.5 a frame, and half of that has the root 0.5.
        sumOfSquares +=
            static_cast<double>(left[i]) * left[i] + static_cast<double>(right[i]) * right[i];
        peakLevel = std::max(peakLevel, level);

        // A segment is opened by its first frame and carries over between calls, so the block size
        // need not be a multiple of 64. After 100 frames there are two segments, the second with
        // 36 frames.
        if (framesInSegment == 0)
            segmentPeaks.push_back(0.0f);
        segmentPeaks.back() = std::max(segmentPeaks.back(), level);
        framesInSegment = (framesInSegment + 1) % segmentFrames;
    }
    totalFrames += frames;
}

double LevelMeter::rms() const noexcept
{
    return totalFrames > 0 ? std::sqrt(sumOfSquares / (2.0 * static_cast<double>(totalFrames)))
                           : 0.0;
}

std::int64_t LevelMeter::endOfLevel(double decibels) const
{
    if (peakLevel <= 0.0f)
        return 0;
    // Converts decibels to a ratio of the peak: -60 gives 0.001, so a peak of 0.5 sets the
    // threshold at 0.0005.
    const double threshold = peakLevel * std::pow(10.0, decibels / 20.0);
    // Searches from the end, testing the unsigned index before lowering it, so it stops at 0
    // without wrapping.
    for (auto i = segmentPeaks.size(); i-- > 0;)
        if (segmentPeaks[i] >= threshold)
            return std::min<std::int64_t>(static_cast<std::int64_t>(i + 1) * segmentFrames,
                                          totalFrames);
    return 0;
}

std::optional<int> findParameter(const std::vector<std::string>& reportedNames,
                                 const std::string& name, std::size_t cutLength)
{
    // Exact names are tried over the whole list first, so a cut name earlier in the list cannot
    // win over a full match. Among equal names the lowest index is taken.
    for (std::size_t i = 0; i < reportedNames.size(); ++i)
        if (reportedNames[i] == name)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < reportedNames.size(); ++i)
    {
        const auto& reported = reportedNames[i];
        // A reported name shorter than the cut length was not cut, so it does not count as a
        // prefix.
        if (reported.size() == cutLength && name.size() > cutLength &&
            name.compare(0, cutLength, reported) == 0)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

namespace
{
constexpr int blockSize = 512;
constexpr double tailLevelDecibels = -60.0;

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Gives one index for each setting, in the same order, so render() can pair the two lists by
// position. One unknown name rejects the whole command line.
std::vector<int> resolveParameters(ovhost::PluginInstance& plugin,
                                   const std::vector<ParameterSetting>& settings)
{
    std::vector<std::string> names;
    for (int i = 0; i < plugin.effect().numParams; ++i)
        names.push_back(plugin.text(vst::effGetParamName, i));

    std::vector<int> indices;
    for (const auto& setting : settings)
    {
        const auto index = findParameter(names, setting.name);
        if (!index)
            throw UsageError("unknown parameter '" + setting.name + "' (the plug-in has " +
                             joined(names) + ")");
        indices.push_back(*index);
    }
    return indices;
}

std::unique_ptr<StereoSource> openSource(const RenderOptions& options)
{
    if (options.inputPath)
        return openSoundFile(*options.inputPath);
    return std::make_unique<MemorySource>(makeTestSignal());
}
} // namespace

RenderSummary render(const RenderOptions& options, const ProgressCallback& progress)
{
    auto source = openSource(options);
    const double sampleRate = source->sampleRate();

    // Both state files are read before the plug-in is loaded, so an unreadable one ends the run
    // early.
    std::optional<std::vector<char>> bank, preset;
    if (options.bankPath)
        bank = readBinaryFile(*options.bankPath);
    if (options.presetPath)
        preset = readBinaryFile(*options.presetPath);

    // Declared before the instance so that it is destroyed after it; the plug-in's code has to
    // stay loaded while the instance exists.
    ovhost::PluginLibrary library(options.pluginPath);
    auto plugin = ovhost::PluginInstance::create(library);
    if (plugin == nullptr)
        throw ovhost::HostError(options.pluginPath + " created no plug-in instance");
    // The processing loop passes exactly two buffers each way.
    if (plugin->effect().numInputs != 2 || plugin->effect().numOutputs != 2)
        throw ovhost::HostError(options.pluginPath + " is not a stereo effect");

    const auto parameterIndices = resolveParameters(*plugin, options.parameters);

    plugin->open(static_cast<float>(sampleRate), blockSize);
    // The flag tells a bank (false) from a single program (true). Each later step overrides the
    // earlier ones: a preset goes into the program just selected, and single parameters have the
    // last word.
    if (bank)
        plugin->setChunk(*bank, false);
    if (options.program)
        plugin->dispatch(vst::effSetProgram, 0, *options.program);
    if (preset)
        plugin->setChunk(*preset, true);
    for (std::size_t i = 0; i < options.parameters.size(); ++i)
        plugin->setParameter(parameterIndices[i], options.parameters[i].value);
    plugin->resume();

    // From here on an exception destroys the sink uncommitted, which removes the temporary file.
    WavSink sink(options.outputPath, sampleRate);

    std::vector<float> inL(blockSize), inR(blockSize), outL(blockSize), outR(blockSize);
    float* inputs[] = {inL.data(), inR.data()};
    float* outputs[] = {outL.data(), outR.data()};

    const auto tailFrames =
        static_cast<std::int64_t>(std::llround(options.tailSeconds * sampleRate));
    const auto expected = source->expectedFrames() + tailFrames;
    LevelMeter inputMeter, meter;
    std::int64_t inputFrames = 0;
    std::int64_t tailDone = 0;
    bool inputEnded = false;

    while (!inputEnded || tailDone < tailFrames)
    {
        int frames = blockSize;
        int fromInput = 0;
        if (!inputEnded)
        {
            fromInput = source->read(inL.data(), inR.data(), blockSize);
            inputFrames += fromInput;
            // A short block counts as the end of the input, so a source must fill its blocks until
            // then.
            inputEnded = fromInput < blockSize;
        }
        if (inputEnded)
        {
            // The tail begins in the block where the input stops. With 1000 input frames the
            // second block holds 488 of them and up to 24 frames of silence.
            const auto tailHere =
                std::min<std::int64_t>(blockSize - fromInput, tailFrames - tailDone);
            std::fill(inL.begin() + fromInput, inL.end(), 0.0f);
            std::fill(inR.begin() + fromInput, inR.end(), 0.0f);
            tailDone += tailHere;
            frames = fromInput + static_cast<int>(tailHere);
        }
        // Happens when the input ends on a block boundary and no tail is wanted: 1024 frames with
        // a tail of 0 make a third, empty read.
        if (frames == 0)
            continue;

        // Measured before processing, so the buffers still hold the dry signal.
        inputMeter.add(inL.data(), inR.data(), frames);
        plugin->process(inputs, outputs, frames);
        meter.add(outL.data(), outR.data(), frames);
        sink.write(outL.data(), outR.data(), frames);
        if (progress)
            progress(static_cast<double>(meter.frames()) / sampleRate,
                     static_cast<double>(std::max(expected, meter.frames())) / sampleRate);
    }

    plugin->suspend();
    sink.commit();

    RenderSummary summary;
    summary.outputPath = options.outputPath;
    summary.sampleRate = sampleRate;
    summary.inputFrames = inputFrames;
    summary.totalFrames = meter.frames();
    summary.peak = meter.peak();
    summary.rms = meter.rms();
    // The tail starts where the dry signal has died away to the same level.
    const auto dryEnd = inputMeter.endOfLevel(tailLevelDecibels);
    const auto end = meter.endOfLevel(tailLevelDecibels);
    // Each end is relative to its own peak. At 48000 Hz, a dry end at frame 48000 and an output
    // end at 144000 give 2 s; an output that dies away first gives 0.
    summary.tailSeconds = static_cast<double>(std::max<std::int64_t>(end - dryEnd, 0)) / sampleRate;
    // The end reaches the frame count when the last segment still holds the level. The peak test
    // keeps an empty or silent render out.
    summary.tailCut = meter.peak() > 0.0f && end >= meter.frames();
    return summary;
}

std::string describe(const RenderSummary& summary)
{
    // Silence is given as minus infinity without taking its logarithm; a level of 0.5 gives about
    // -6.0.
    const auto decibels = [](double level)
    { return level > 0.0 ? 20.0 * std::log10(level) : -INFINITY; };

    char text[512];
    std::snprintf(text, sizeof text,
                  "wrote %s: stereo, %.0f Hz, 32-bit float, %.2f s (%lld frames)\n"
                  "peak %.1f dBFS, RMS %.1f dBFS, tail to -60 dB: %s%.2f s%s\n",
                  summary.outputPath.c_str(), summary.sampleRate,
                  static_cast<double>(summary.totalFrames) / summary.sampleRate,
                  static_cast<long long>(summary.totalFrames), decibels(summary.peak),
                  decibels(summary.rms), summary.tailCut ? "more than " : "", summary.tailSeconds,
                  summary.tailCut ? " (render a longer --tail)" : "");
    return text;
}
} // namespace ovrender
