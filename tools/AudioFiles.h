#pragma once

// Stereo audio in and out of the renderer: a source gives blocks of left and
// right samples, a sink writes them to a WAV file.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ovrender
{
// A file that cannot be read or written; the message is one line.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class StereoSource
{
public:
    virtual ~StereoSource() = default;

    virtual double sampleRate() const = 0;
    // What the source expects to deliver; used for progress only.
    virtual std::int64_t expectedFrames() const = 0;
    // Fills up to maxFrames frames; returns how many, 0 at the end.
    virtual int read(float* left, float* right, int maxFrames) = 0;
};

// Planar stereo samples held in memory.
struct StereoSignal
{
    double sampleRate = 44100.0;
    std::vector<float> left;
    std::vector<float> right;
};

class MemorySource final : public StereoSource
{
public:
    explicit MemorySource(StereoSignal signal);

    double sampleRate() const override { return signal.sampleRate; }
    std::int64_t expectedFrames() const override
    {
        return static_cast<std::int64_t>(signal.left.size());
    }
    int read(float* left, float* right, int maxFrames) override;

private:
    StereoSignal signal;
    std::size_t position = 0;
};

// A mono or stereo sound file in any format libsndfile reads; mono feeds
// both channels. Throws FileError when the file cannot be opened or has
// another channel count.
std::unique_ptr<StereoSource> openSoundFile(const std::string& path);

// Writes 32-bit float stereo WAV into a temporary file beside the target;
// commit() moves it into place. Destroyed without commit, it removes the
// temporary file, so a failed render leaves nothing behind.
class WavSink final
{
public:
    WavSink(const std::string& path, double sampleRate);
    ~WavSink();

    WavSink(const WavSink&) = delete;
    WavSink& operator=(const WavSink&) = delete;

    void write(const float* left, const float* right, int frames);
    void commit();

private:
    std::string targetPath;
    std::string temporaryPath;
    struct SndfileHandle;
    std::unique_ptr<SndfileHandle> file;
    std::vector<float> interleaved;
};

// Reads a whole file (a state chunk) as bytes; throws FileError.
std::vector<char> readBinaryFile(const std::string& path);
} // namespace ovrender
