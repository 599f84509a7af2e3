// The threads a host uses at once: one processes audio while another sets
// parameters and switches programs and a third reads parameters and saves
// state. Bounded by counts, not by time; also run under ThreadSanitizer.

#include "HostTestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using namespace hosttest;

constexpr int blocks = 400;
constexpr std::int32_t blockFrames = 512;

TEST_F(PluginTest, ParametersChangeWhileAudioIsProcessed)
{
    plugin->start(44100.0f, blockFrames);
    std::atomic<bool> audioDone{false};
    std::atomic<bool> allFinite{true};

    std::thread audio(
        [&]
        {
            StereoBlock block(blockFrames);
            for (int b = 0; b < blocks; ++b)
            {
                fillTestSignal(block.inL, block.inR);
                plugin->process(block.inputs, block.outputs, blockFrames);
                for (std::size_t i = 0; i < block.outL.size(); ++i)
                    if (!std::isfinite(block.outL[i]) || !std::isfinite(block.outR[i]))
                        allFinite = false;
            }
            audioDone = true;
        });

    std::thread host(
        [&]
        {
            for (int round = 0; !audioDone || round < 200; ++round)
            {
                for (int i = 0; i < numParameters; ++i)
                    plugin->setParameter(i, static_cast<float>((round + i) % 11) / 10.0f);
                plugin->setParameter(7, 1.0f); // keep the reverb on
                if (round % 25 == 0)
                    plugin->dispatch(vst::effSetProgram, 0, round % numPrograms);
            }
        });

    std::thread reader(
        [&]
        {
            for (int round = 0; !audioDone || round < 50; ++round)
            {
                for (int i = 0; i < numParameters; ++i)
                {
                    plugin->getParameter(i);
                    plugin->text(vst::effGetParamDisplay, i);
                }
                if (round % 10 == 0)
                    plugin->getChunk(round % 20 == 0);
            }
        });

    audio.join();
    host.join();
    reader.join();
    EXPECT_TRUE(allFinite);
}
} // namespace
