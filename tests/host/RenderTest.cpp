// The renderer: its command line, its level summary, and rendering files
// through the built plug-in binary.

#include "tools/Render.h"
#include "tools/TestSignal.h"

#include <sndfile.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifndef OV_PLUGIN_PATH
#error "OV_PLUGIN_PATH must name the built plug-in binary"
#endif
#ifndef OV_RENDER_PATH
#error "OV_RENDER_PATH must name the built renderer"
#endif

namespace
{
namespace fs = std::filesystem;
using namespace ovrender;

// Every case parses with the same default plug-in path, so "default.so" in a result means that no
// --plugin was given.
RenderOptions parse(std::vector<std::string_view> arguments)
{
    return parseRenderArguments(arguments, "default.so");
}

TEST(RenderArguments, AFullCommandLine)
{
    // The input is the one bare argument and the rest are options with a value. --param and its
    // short form -p append to the same list, so the order on the command line is the order of
    // options.parameters.
    const auto options = parse({"in.wav", "-o", "out.wav", "--param", "Decay=0.8", "-p",
                                "Dry-Wet=0", "--bank", "b.chunk", "--program", "3", "--preset",
                                "p.chunk", "--tail", "1.5", "--plugin", "x.so"});
    EXPECT_EQ(options.inputPath, "in.wav");
    EXPECT_EQ(options.outputPath, "out.wav");
    ASSERT_EQ(options.parameters.size(), 2u);
    EXPECT_EQ(options.parameters[0].name, "Decay");
    EXPECT_EQ(options.parameters[0].value, 0.8f);
    EXPECT_EQ(options.parameters[1].name, "Dry-Wet");
    EXPECT_EQ(options.parameters[1].value, 0.0f);
    EXPECT_EQ(options.bankPath, "b.chunk");
    EXPECT_EQ(options.program, 3);
    EXPECT_EQ(options.presetPath, "p.chunk");
    EXPECT_EQ(options.tailSeconds, 1.5);
    EXPECT_EQ(options.pluginPath, "x.so");
}

TEST(RenderArguments, Defaults)
{
    // --output is the long form of -o. Without an input path the options still parse, and render()
    // then uses the built-in test signal.
    const auto options = parse({"--output", "out.wav"});
    EXPECT_FALSE(options.inputPath);
    EXPECT_EQ(options.pluginPath, "default.so");
    EXPECT_EQ(options.tailSeconds, 3.0);
    EXPECT_TRUE(options.parameters.empty());
    EXPECT_FALSE(options.program);
    // --help is accepted without an output, although an empty command line is refused.
    EXPECT_TRUE(parse({"--help"}).showHelp);
}

TEST(RenderArguments, BadCommandLinesAreRefused)
{
    // Among these are a missing output, an option without its value, a parameter without a name or
    // value, trailing characters after a number, an unknown option and a second input. nan and inf
    // need cases of their own because the usual number parsers accept them, and a plain range
    // comparison with nan is false both ways.
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"in.wav"},
        {"-o"},
        {"-o", "out.wav", "--param"},
        {"-o", "out.wav", "--param", "Decay"},
        {"-o", "out.wav", "--param", "=0.5"},
        {"-o", "out.wav", "--param", "Decay=abc"},
        {"-o", "out.wav", "--param", "Decay="},
        {"-o", "out.wav", "--param", "Decay=0.5x"},
        {"-o", "out.wav", "--param", "Decay=nan"},
        {"-o", "out.wav", "--param", "Decay=inf"},
        {"-o", "out.wav", "--param", "Decay=1.5"},
        {"-o", "out.wav", "--param", "Decay=-0.1"},
        {"-o", "out.wav", "--program", "128"},
        {"-o", "out.wav", "--program", "1.5"},
        {"-o", "out.wav", "--program", "x"},
        {"-o", "out.wav", "--tail", "-1"},
        {"-o", "out.wav", "--tail", "ten"},
        {"-o", "out.wav", "--volume", "3"},
        {"-o", "out.wav", "a.wav", "b.wav"},
    };
    for (const auto& arguments : cases)
    {
        // The arguments are joined again only for the failure message, since the table's rows have
        // no names. The empty command line gives an empty one.
        std::string line;
        for (const auto a : arguments)
            line += std::string(a) + " ";
        EXPECT_THROW(parse(arguments), UsageError) << line;
    }
}

TEST(RenderParameters, NamesAsTheHostReadsThemOrTheirFullForms)
{
    // The names as a host gets them, cut to eight characters: "EarlySize" arrives as "EarlySiz"
    // and "Stereo On-Off" as "Stereo O". The position in the list is the parameter's index.
    const std::vector<std::string> reported = {"EarlySiz", "LateSize", "Decay",   "Diffusio",
                                               "Listener", "Dry-Wet",  "Volume",  "On-Off",
                                               "Left On-", "Right On", "Stereo O"};
    // A longer name matches only where the reported one fills all eight characters and so may have
    // been cut: "Diffusion" finds "Diffusio" at 3, but "DecayTime" doesn't find "Decay", which is
    // complete at five. A shorter beginning such as "Dec" is no match, and case counts.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"Dry-Wet", 5},
        {"EarlySiz", 0},
        {"EarlySize", 0},
        {"Decay", 2},
        {"Diffusion", 3},
        {"Stereo On-Off", 10},
        {"Left On-Off", 8},
        {"LateSize", 1},
        {"decay", std::nullopt},
        {"Dec", std::nullopt},
        {"DecayTime", std::nullopt},
        {"", std::nullopt},
        {"Dry", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(findParameter(reported, name), expected) << '"' << name << '"';
}

TEST(RenderLevels, PeakRmsAndWhereTheLevelDiesAway)
{
    // The meter finds the end of the level in segments of 64 frames, so the ends expected below
    // are multiples of 64, not the exact frame of the last loud sample.
    LevelMeter meter;
    std::vector<float> left(1000, 0.0f), right(1000, 0.0f);
    left[100] = -0.5f;
    right[300] = 0.25f;
    left[700] = 0.0004f;  // -62 dB below the peak: below the -60 dB line
    right[650] = 0.0006f; // -58.4 dB: above it, in the segment 640..703
    // The split at 600 falls inside the segment 576..639, so the meter has to carry an unfinished
    // segment, the peak and the sum from one call to the next.
    meter.add(left.data(), right.data(), 600);
    meter.add(left.data() + 600, right.data() + 600, 400);

    EXPECT_EQ(meter.frames(), 1000);
    EXPECT_EQ(meter.peak(), 0.5f);
    // The squares of the four samples that aren't zero. The mean is over 2000 values, 1000 frames
    // on two sides. The last two are squared as floats, as they were stored.
    const double squares = 0.25 + 0.0625 + 0.0004f * 0.0004f + 0.0006f * 0.0006f;
    EXPECT_NEAR(meter.rms(), std::sqrt(squares / 2000.0), 1e-12);
    // -60 dB below the peak of 0.5 is 0.0005. The last sample above it is 0.0006 at frame 650, and
    // its segment ends at 704.
    EXPECT_EQ(meter.endOfLevel(-60.0), 704);
    // At -70 dB the line is about 0.00016, so frame 700 counts as well, but it lies in the same
    // segment and the end stays at 704.
    EXPECT_EQ(meter.endOfLevel(-70.0), 704);
    // At -6 dB the line is about 0.2506, just above the 0.25 at frame 300. Only the peak at frame
    // 100 remains, in the segment 64..127.
    EXPECT_EQ(meter.endOfLevel(-6.0), 128);

    // A meter that was given nothing has no peak to measure from and reports 0.
    EXPECT_EQ(LevelMeter().endOfLevel(-60.0), 0);
}

TEST(RenderTestSignal, ClicksAndBurstsWithSilenceBetween)
{
    const auto signal = makeTestSignal();
    ASSERT_EQ(signal.left.size(), signal.right.size());
    EXPECT_EQ(signal.sampleRate, 44100.0);
    EXPECT_GT(signal.left.size(), 44100u * 3);
    // Frame 4410 is 0.1 s at 44100 Hz. The click is a single sample long, so the next one is
    // already silent.
    EXPECT_EQ(signal.left[4410], 0.8f); // the first click, both sides
    EXPECT_EQ(signal.right[4410], 0.8f);
    EXPECT_EQ(signal.left[4411], 0.0f);
    EXPECT_EQ(signal.left.back(), 0.0f);
    // A second call gives the same samples. Other tests rely on that when they call
    // makeTestSignal() again to learn the length of what was rendered.
    EXPECT_EQ(makeTestSignal().left, signal.left);
}

//==============================================================================
class RenderFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep the folders apart when tests run in parallel,
        // each in its own process.
        directory = fs::temp_directory_path() /
                    ("ov-render-test-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory);
    }

    void TearDown() override { fs::remove_all(directory); }

    std::string path(const std::string& name) const { return (directory / name).string(); }

    // The common start for a render: the built plug-in, an output in the test's folder and a short
    // tail. The input is left unset, which selects the built-in signal; tests change what they
    // need.
    RenderOptions options(const std::string& output) const
    {
        RenderOptions o;
        o.pluginPath = OV_PLUGIN_PATH;
        o.outputPath = path(output);
        o.tailSeconds = 0.5;
        return o;
    }

    // The vector's length should be a multiple of the channel count. The assertion inside ends
    // only this function, not the test that called it.
    static void writeSound(const std::string& file, int channels, int format,
                           const std::vector<float>& interleaved, int rate = 44100)
    {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        // libsndfile counts frames here, not samples: 3000 interleaved floats in two channels are
        // 1500 frames.
        sf_writef_float(f, interleaved.data(),
                        static_cast<sf_count_t>(interleaved.size()) / channels);
        sf_close(f);
    }

    struct Sound
    {
        SF_INFO info{};
        std::vector<float> samples; // interleaved
    };

    // A file that can't be opened gives an empty Sound with zero frames and channels, so the
    // caller's expectations fail instead of this helper.
    static Sound readSound(const std::string& file)
    {
        Sound sound;
        SNDFILE* f = sf_open(file.c_str(), SFM_READ, &sound.info);
        if (f == nullptr)
            return sound;
        sound.samples.resize(static_cast<std::size_t>(sound.info.frames * sound.info.channels));
        sf_readf_float(f, sound.samples.data(), sound.info.frames);
        sf_close(f);
        return sound;
    }

    // Two of three samples are inverted and halved, so neighbours differ and a shifted or swapped
    // channel shows up. The peak stays within 0.9, which keeps the integer formats from clipping.
    // The count is in samples, not frames.
    static std::vector<float> ramp(std::size_t count)
    {
        std::vector<float> v(count);
        for (std::size_t i = 0; i < count; ++i)
            v[i] = 0.9f * std::sin(0.01f * static_cast<float>(i)) * (i % 3 == 0 ? 1.0f : -0.5f);
        return v;
    }

    // The .part file beside the output counts too: a failed render may leave neither behind.
    bool nothingWrittenAt(const std::string& output) const
    {
        return !fs::exists(path(output)) && !fs::exists(path(output) + ".part");
    }

    fs::path directory;
};

TEST_F(RenderFiles, TheBuiltInSignalRendersWithItsTail)
{
    auto o = options("demo.wav");
    o.tailSeconds = 2.0;
    const auto summary = render(o);

    const auto output = readSound(o.outputPath);
    const auto signalFrames = static_cast<sf_count_t>(makeTestSignal().left.size());
    EXPECT_EQ(output.info.channels, 2);
    EXPECT_EQ(output.info.samplerate, 44100);
    EXPECT_EQ(output.info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // The file holds the whole requested tail, 2 s or 88200 frames, however early the reverb dies
    // away. summary.tailSeconds is the measured length instead.
    EXPECT_EQ(output.info.frames, signalFrames + 2 * 44100);
    EXPECT_EQ(summary.totalFrames, output.info.frames);
    EXPECT_GT(summary.peak, 0.1f);
    EXPECT_GT(summary.rms, 0.0);
    // At the default decay the reverb dies away well within the tail.
    EXPECT_GT(summary.tailSeconds, 0.05);
    EXPECT_FALSE(summary.tailCut);
    EXPECT_NE(describe(summary).find("tail to -60 dB"), std::string::npos);
}

// Fully dry, the output is the input as libsndfile reads it, in every
// format; mono goes to both sides.
TEST_F(RenderFiles, MonoAndStereoInputInCommonFormats)
{
    const std::pair<const char*, int> formats[] = {
        {"PCM 8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8},  {"PCM 16", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"PCM 24", SF_FORMAT_WAV | SF_FORMAT_PCM_24}, {"PCM 32", SF_FORMAT_WAV | SF_FORMAT_PCM_32},
        {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT},   {"double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE},
    };
    for (const auto& [description, format] : formats)
    {
        for (const int channels : {1, 2})
        {
            const auto input = path("in.wav");
            // 1500 samples per channel give 1500 frames for mono and stereo alike. The rate of
            // 48000 differs from the built-in signal's 44100, so the output's rate must have come
            // from the input.
            writeSound(input, channels, format, ramp(1500 * static_cast<std::size_t>(channels)),
                       48000);
            // The expected samples are read back from the file, not taken from ramp(), because the
            // integer formats round them.
            const auto read = readSound(input);

            auto o = options("out.wav");
            o.inputPath = input;
            o.tailSeconds = 0.0;
            o.parameters = {{"Dry-Wet", 0.0f}};
            const auto summary = render(o);

            const auto output = readSound(o.outputPath);
            ASSERT_EQ(output.info.frames, 1500) << description << channels;
            EXPECT_EQ(output.info.samplerate, 48000) << description;
            EXPECT_EQ(summary.inputFrames, 1500) << description;
            for (std::size_t i = 0; i < 1500; ++i)
            {
                const auto c = static_cast<std::size_t>(channels);
                // For mono, c is 1 and both sides are compared with sample i. For stereo they are
                // compared with 2 * i and 2 * i + 1. The comparison is exact, so a fully dry
                // render may not change a single bit of the value.
                ASSERT_EQ(output.samples[2 * i], read.samples[c * i]) << description << i;
                ASSERT_EQ(output.samples[2 * i + 1], read.samples[c * i + c - 1])
                    << description << i;
            }
        }
    }
}

TEST_F(RenderFiles, ParametersPresetsAndBanksShapeTheSound)
{
    // The reference: the same signal made dry by a parameter. The preset and the bank below must
    // reach identical samples by their own routes.
    const auto dry = render(
        [&]
        {
            auto o = options("dry.wav");
            o.parameters = {{"Dry-Wet", 0.0f}};
            return o;
        }());

    // A preset and a bank saved from an instance through the host interface.
    ovhost::PluginLibrary library(OV_PLUGIN_PATH);
    auto instance = ovhost::PluginInstance::create(library);
    ASSERT_NE(instance, nullptr);
    // Index 5 is Dry-Wet. The preset chunk taken next holds the current program, now fully dry.
    instance->setParameter(5, 0.0f);
    const auto preset = instance->getChunk(true);
    // The first program is made half wet again before the switch, so in the bank it differs from
    // program 3, which is set dry below. The bank's render can then match only if program 3 is the
    // one playing.
    instance->setParameter(5, 0.5f);
    instance->dispatch(vst::effSetProgram, 0, 3);
    instance->setParameter(5, 0.0f);
    const auto bank = instance->getChunk(false);
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // render reads it.
    std::ofstream(path("dry.preset"), std::ios::binary)
        .write(preset.data(), static_cast<std::streamsize>(preset.size()));
    std::ofstream(path("bank.chunk"), std::ios::binary)
        .write(bank.data(), static_cast<std::streamsize>(bank.size()));

    auto fromPreset = options("preset.wav");
    fromPreset.presetPath = path("dry.preset");
    render(fromPreset);

    auto fromBank = options("bank.wav");
    fromBank.bankPath = path("bank.chunk");
    fromBank.program = 3;
    render(fromBank);

    auto wet = options("wet.wav");
    render(wet);

    const auto dryOut = readSound(path("dry.wav")).samples;
    EXPECT_EQ(readSound(path("preset.wav")).samples, dryOut);
    EXPECT_EQ(readSound(path("bank.wav")).samples, dryOut);
    // The counterpart with default settings. Without it, the equalities above would also hold if
    // Dry-Wet had no effect on the sound.
    EXPECT_NE(readSound(path("wet.wav")).samples, dryOut);
    EXPECT_FALSE(dry.tailCut);
}

struct FailingRender
{
    const char* description;
    // Gets the options to spoil and a function that turns a name into a path in the test's folder,
    // which the table's captureless lambdas can't reach by themselves.
    std::function<void(RenderOptions&, const std::function<std::string(const std::string&)>&)>
        change;
};

TEST_F(RenderFiles, FailuresWriteNothing)
{
    // Serves twice, as an input that isn't a sound file and as a plug-in that isn't a library.
    std::ofstream(path("text.wav")) << "not a sound file";
    writeSound(path("quad.wav"), 4, SF_FORMAT_WAV | SF_FORMAT_PCM_16, std::vector<float>(400));

    const FailingRender cases[] = {
        {"missing input", [](auto& o, auto p) { o.inputPath = p("none.wav"); }},
        {"unreadable input", [](auto& o, auto p) { o.inputPath = p("text.wav"); }},
        {"four channels", [](auto& o, auto p) { o.inputPath = p("quad.wav"); }},
        {"missing preset", [](auto& o, auto p) { o.presetPath = p("none.preset"); }},
        {"missing bank", [](auto& o, auto p) { o.bankPath = p("none.bank"); }},
        {"unknown parameter",
         [](auto& o, auto) {
             o.parameters = {{"Reverb", 0.5f}};
         }},
        {"missing plug-in", [](auto& o, auto p) { o.pluginPath = p("none.so"); }},
        {"not a plug-in", [](auto& o, auto p) { o.pluginPath = p("text.wav"); }},
        {"output folder missing", [](auto& o, auto p) { o.outputPath = p("no/such/out.wav"); }},
    };
    for (const auto& c : cases)
    {
        auto o = options("out.wav");
        c.change(o, [this](const std::string& name) { return path(name); });
        EXPECT_ANY_THROW(render(o)) << c.description;
        EXPECT_TRUE(nothingWrittenAt("out.wav")) << c.description;
        // Differs from the check before it only where the case changed the output path, as the one
        // with the missing folder does.
        EXPECT_FALSE(fs::exists(o.outputPath)) << c.description;
    }
}

// The command itself: one line on stderr and a non-zero exit for errors.
TEST_F(RenderFiles, TheCommandReportsErrorsInOneLine)
{
    const std::string render = OV_RENDER_PATH;
    const auto out = path("out.wav");
    const std::pair<const char*, std::string> cases[] = {
        {"missing input", path("none.wav") + " -o " + out},
        {"unknown parameter", "-o " + out + " --param Reverb=0.5"},
        {"not a number", "-o " + out + " --param Decay=abc"},
        {"no output", ""},
    };
    for (const auto& [description, arguments] : cases)
    {
        const auto errors = path("stderr.txt");
        // The shell splits this line and the paths are unquoted, so they must not contain spaces.
        // Each run overwrites stderr.txt, so only its own message is read.
        const int status =
            std::system((render + " " + arguments + " 2>" + errors + " >/dev/null").c_str());
        EXPECT_NE(status, 0) << description;
        std::ifstream in(errors);
        std::string first, second;
        std::getline(in, first);
        // Finding the prefix at position 0 shows that the renderer itself wrote the line. A
        // non-zero status alone could also come from the shell failing to start it.
        EXPECT_EQ(first.rfind("ov-render: ", 0), 0u) << description << ": " << first;
        // Reading a second line has to fail, which makes the message exactly one line long.
        EXPECT_FALSE(std::getline(in, second)) << description << ": " << second;
        EXPECT_FALSE(fs::exists(out)) << description;
    }

    // The same output path now succeeds, so the failures before weren't due to the folder or the
    // command itself.
    const int status =
        std::system((render + " -o " + out + " --tail 0.2 >" + path("stdout.txt")).c_str());
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(out));
}
} // namespace
