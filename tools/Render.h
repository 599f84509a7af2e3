#pragma once

// Rendering audio through the plug-in the way a host does, and the levels of
// the result.

#include "tools/AudioFiles.h"
#include "tools/RenderOptions.h"
#include "tools/VstHost.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ovrender
{
// Peak, RMS and the point after which the signal stays below a level
// relative to its peak, measured in segments of a few milliseconds.
class LevelMeter final
{
public:
    void add(const float* left, const float* right, int frames);

    float peak() const noexcept { return peakLevel; }
    double rms() const noexcept;
    std::int64_t frames() const noexcept { return totalFrames; }

    // The frame after the last segment whose peak reaches decibels (a
    // negative number) below the overall peak; 0 for silence.
    std::int64_t endOfLevel(double decibels) const;

private:
    static constexpr int segmentFrames = 64;

    float peakLevel = 0.0f;
    double sumOfSquares = 0.0;
    std::int64_t totalFrames = 0;
    std::vector<float> segmentPeaks;
    int framesInSegment = 0;
};

struct RenderSummary
{
    std::string outputPath;
    double sampleRate = 0.0;
    std::int64_t inputFrames = 0;
    std::int64_t totalFrames = 0;
    float peak = 0.0f;
    double rms = 0.0;
    // From where the input stays 60 dB below its own peak until the output
    // stays 60 dB below its peak.
    double tailSeconds = 0.0;
    // True when the output was still above that level when rendering ended.
    bool tailCut = false;
};

// The index of the parameter a command-line name means: the name the
// plug-in reports, or a longer name that begins with a reported name the
// interface cut to its full length ("EarlySize" for "EarlySiz").
std::optional<int> findParameter(const std::vector<std::string>& reportedNames,
                                 const std::string& name, std::size_t cutLength = 8);

// Called after every block with the audio rendered and expected in all, in
// seconds.
using ProgressCallback = std::function<void(double secondsDone, double secondsExpected)>;

// Loads the plug-in, applies the state the options give, renders the input
// (or the built-in signal) and its tail and writes the output. Every check
// that can fail runs before the output file is created; on any error
// nothing is left at the output path. Throws UsageError, FileError or
// ovhost::HostError.
RenderSummary render(const RenderOptions& options, const ProgressCallback& progress = {});

std::string describe(const RenderSummary& summary);
} // namespace ovrender
