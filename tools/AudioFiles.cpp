/*
 * Moves stereo audio between libsndfile, memory and the render loop, converting between the
 * interleaved frames of the library and separate left and right buffers. Sources are pulled block
 * by block until a read gives 0 frames. The sink goes the other way: write() appends to a ".part"
 * file and commit() closes and renames it, after which the sink takes no more writes. Failures
 * surface as FileError, so a caller needs no knowledge of libsndfile.
 */
#include "tools/AudioFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace ovrender
{
MemorySource::MemorySource(StereoSignal newSignal) : signal(std::move(newSignal)) {}

int MemorySource::read(float* left, float* right, int maxFrames)
{
    // The length comes from the left channel alone, so the right one must hold at least as many
    // samples.
    const auto available = signal.left.size() - position;
    // A negative maxFrames is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned count. A signal of 1000 frames read in blocks of 512 gives 512, 488 and then
    // 0.
    const auto frames = std::min(available, static_cast<std::size_t>(std::max(maxFrames, 0)));
    std::copy_n(signal.left.begin() + static_cast<std::ptrdiff_t>(position), frames, left);
    std::copy_n(signal.right.begin() + static_cast<std::ptrdiff_t>(position), frames, right);
    position += frames;
    return static_cast<int>(frames);
}

namespace
{
class SoundFileSource final : public StereoSource
{
public:
    explicit SoundFileSource(const std::string& path)
    {
        file = sf_open(path.c_str(), SFM_READ, &info);
        if (file == nullptr)
            throw FileError("cannot read " + path + ": " + sf_strerror(nullptr));
        if (info.channels != 1 && info.channels != 2)
        {
            // A constructor that throws gets no destructor call, so the handle has to be closed by
            // hand here and in the check below.
            sf_close(file);
            throw FileError(path + " has " + std::to_string(info.channels) +
                            " channels; only mono or stereo input is rendered");
        }
        if (info.samplerate <= 0)
        {
            sf_close(file);
            throw FileError(path + " has no valid sample rate");
        }
    }

    ~SoundFileSource() override { sf_close(file); }

    double sampleRate() const override { return info.samplerate; }
    std::int64_t expectedFrames() const override { return info.frames; }

    int read(float* left, float* right, int maxFrames) override
    {
        interleaved.resize(static_cast<std::size_t>(maxFrames) *
                           static_cast<std::size_t>(info.channels));
        // Counts frames, not samples: a stereo frame takes two floats of the buffer.
        const auto frames = static_cast<int>(sf_readf_float(file, interleaved.data(), maxFrames));
        for (int i = 0; i < frames; ++i)
        {
            const auto base = static_cast<std::size_t>(i * info.channels);
            left[i] = interleaved[base];
            // The offset channels - 1 is 0 for mono, which repeats the one sample, and 1 for
            // stereo, which picks the right one.
            right[i] = interleaved[base + static_cast<std::size_t>(info.channels - 1)];
        }
        return std::max(frames, 0);
    }

private:
    SF_INFO info{};
    SNDFILE* file = nullptr;
    std::vector<float> interleaved;
};
} // namespace

std::unique_ptr<StereoSource> openSoundFile(const std::string& path)
{
    return std::make_unique<SoundFileSource>(path);
}

//==============================================================================
struct WavSink::SndfileHandle
{
    // Null when no file is open; the destructor relies on this to tell a committed sink from an
    // abandoned one.
    SNDFILE* file = nullptr;
};

// The temporary file shares the target's directory, so the rename in commit() stays within one
// directory.
WavSink::WavSink(const std::string& path, double sampleRate)
    : targetPath(path), temporaryPath(path + ".part"), file(std::make_unique<SndfileHandle>())
{
    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    file->file = sf_open(temporaryPath.c_str(), SFM_WRITE, &info);
    if (file->file == nullptr)
        throw FileError("cannot write " + path + ": " + sf_strerror(nullptr));
}

WavSink::~WavSink()
{
    if (file->file != nullptr)
    {
        sf_close(file->file);
        std::remove(temporaryPath.c_str());
    }
}

void WavSink::write(const float* left, const float* right, int frames)
{
    interleaved.resize(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
    {
        interleaved[static_cast<std::size_t>(2 * i)] = left[i];
        interleaved[static_cast<std::size_t>(2 * i + 1)] = right[i];
    }
    // A short count, as on a full disk, is treated as an error; the destructor then discards the
    // partial file.
    if (sf_writef_float(file->file, interleaved.data(), frames) != frames)
        throw FileError("cannot write " + targetPath + ": " + sf_strerror(file->file));
}

void WavSink::commit()
{
    // Closing comes before the rename because libsndfile completes the WAV header and flushes its
    // data there. The handle is cleared whatever the result, so that the destructor does not close
    // it a second time.
    const int closeError = sf_close(file->file);
    file->file = nullptr;
    if (closeError != 0 || std::rename(temporaryPath.c_str(), targetPath.c_str()) != 0)
    {
        std::remove(temporaryPath.c_str());
        throw FileError("cannot write " + targetPath);
    }
}

std::vector<char> readBinaryFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw FileError("cannot read " + path);
    std::vector<char> bytes{std::istreambuf_iterator<char>(stream),
                            std::istreambuf_iterator<char>()};
    if (stream.bad())
        throw FileError("cannot read " + path);
    // An empty file opens and reads without error, so it needs its own check.
    if (bytes.empty())
        throw FileError(path + " is empty");
    return bytes;
}
} // namespace ovrender
