/*
 * Checks a single late tank: three diffusers in series feeding a loop delay, whose scaled output
 * is read through getFeedbackOut. Size sets the four delays as notes and takes effect at once,
 * while decay time and modulation are only stored and wait for an update on every 51st processed
 * sample. The tests therefore depend on call order and on exact sample counts. They cover the loop
 * gain formula and its limits, the path of an impulse, and what bypass holds.
 */
#include "engine/LateTank.h"

#include "engine/SignalFunctions.h"

#include "TestSupport.h"

namespace
{
// The processor's default decay exponent of 30.
const float kDefaultDecayTime = static_cast<float>(0.001 * double(decayPow(30.0f)));

// Diffusers 0 to 2 sit 9, 6 and 3 notes above the size and the loop delay on the size itself, so
// 10.5 and 13.5 share three of their delays. The gains fit 1.2202^(-60 * loop time / decay time):
// 0.06668 / 0.39168 is 0.17024, the exponent -10.215 and the gain 0.13096.
TEST(LateTank, LoopGainsAtTheDefaults)
{
    expectShown(kDefaultDecayTime, 0.39168, 5);
    struct Row
    {
        float note;
        double diffuserSamples[3];
        double loopSeconds, loopSamples, loopGain;
    };
    const Row rows[] = {
        {10.5f, {1748.5, 2079.3, 2472.8}, 0.06668, 2940.6, 0.13096},
        {13.5f, {1470.3, 1748.5, 2079.3}, 0.056071, 2472.8, 0.18097},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.note);
        kLateDiff tank;
        // Must precede setSize, which computes the loop gain from the decay time stored by then.
        tank.setDecayTime(kDefaultDecayTime);
        tank.setSize(row.note);
        for (int i = 0; i < 3; ++i)
            expectShown(tank.getDiffuser(i).getDelayTime() * kRate, row.diffuserSamples[i], 5);
        expectShown(tank.getLoopTime(), row.loopSeconds, 5);
        expectShown(tank.getLoopDelay().getDelayTime() * kRate, row.loopSamples, 5);
        expectShown(tank.getLoopGain(), row.loopGain, 5);
    }
    // Pinned to the bit (computed independently): the exponent is formed in
    // double and rounded once.
    kLateDiff tank;
    tank.setDecayTime(kDefaultDecayTime);
    tank.setSize(10.5f);
    EXPECT_EQ(tank.getLoopGain(), 0x1.0c36bcp-3f);
    tank.setSize(13.5f);
    EXPECT_EQ(tank.getLoopGain(), 0x1.72a0fap-3f);
}

TEST(LateTank, LoopGainLimits)
{
    kLateDiff tank;
    tank.setSize(12.0f); // decay time still 0
    // With a decay time of 0 the exponent stops at -144, so the gain is tiny but finite.
    EXPECT_EQ(tank.getLoopGain(), decayPow(-144.0f));
    EXPECT_EQ(tank.getLoopGain(), 3.5804365e-13f);
    // The other end: the exponent is only about -3.7e-6, yet the gain must stay below 1 or the
    // loop would never die away.
    tank.setDecayTime(1e6f);
    tank.setSize(12.0f);
    EXPECT_LT(tank.getLoopGain(), 1.0f);
    EXPECT_GT(tank.getLoopGain(), 0.9999f);
}

TEST(LateTank, FirstUpdateFallsOnThe51stSample)
{
    kLateDiff tank;
    tank.setDecayTime(kDefaultDecayTime);
    for (int i = 0; i < 50; ++i)
        tank.processSample(0.0f);
    // Until the first update the delays stand at 0.5 s and the loop gain at 0, so nothing is fed
    // back.
    EXPECT_EQ(tank.getDiffuser(0).getDelayTime(), 0.5f);
    EXPECT_EQ(tank.getLoopDelay().getDelayTime(), 0.5f);
    EXPECT_EQ(tank.getLoopGain(), 0.0f);
    tank.processSample(0.0f);
    // No size was set, so it counts as 0: note 0 + 9 for the first diffuser and note 0 for the
    // loop delay.
    EXPECT_EQ(tank.getDiffuser(0).getDelayTime(), noteToPeriod(9.0f));
    EXPECT_EQ(tank.getLoopDelay().getDelayTime(), noteToPeriod(0.0f));
    EXPECT_GT(tank.getLoopGain(), 0.0f);
}

TEST(LateTank, StoredSettingsWaitForTheNextUpdate)
{
    kLateDiff tank;
    tank.setDecayTime(kDefaultDecayTime);
    tank.setSize(10.5f);
    const float gain = tank.getLoopGain();
    const float loopDelay = tank.getLoopDelay().getDelayTime();

    // None of these three setters may change anything yet; the 50 samples below stop just short of
    // the update.
    tank.setDecayTime(2.0f);
    tank.setModulation0(1e-4f);
    tank.setModulation3(-2e-4f);
    for (int i = 0; i < 50; ++i)
        tank.processSample(0.0f);
    EXPECT_EQ(tank.getLoopGain(), gain);
    EXPECT_EQ(tank.getLoopDelay().getDelayTime(), loopDelay);

    tank.processSample(0.0f);
    // 2 s of decay instead of 0.39 s loses less per pass, so the gain rises.
    EXPECT_GT(tank.getLoopGain(), gain);
    // Modulation is added in seconds to the delay time: number 0 to the first diffuser, whose note
    // is 10.5 + 9 = 19.5, and number 3 to the loop delay.
    EXPECT_EQ(tank.getDiffuser(0).getDelayTime(), 1e-4f + noteToPeriod(19.5f));
    EXPECT_EQ(tank.getLoopDelay().getDelayTime(), -2e-4f + loopDelay);
    // The loop time leaves the modulation out.
    EXPECT_EQ(tank.getLoopTime(), loopDelay);
}

TEST(LateTank, ShelfAndDiffusionSettings)
{
    kLateDiff tank;
    tank.setHighShelfFrequency(2217.2815f);
    tank.setHighShelfGain(-1.2f);
    tank.setLowShelfFrequency(65.412582f);
    tank.setLowShelfGain(-0.7f);
    // One setter call has to reach four shelves, one in each diffuser and one of the tank's own.
    const kShelf* shelves[] = {&tank.getDiffuser(0).getShelf(), &tank.getDiffuser(1).getShelf(),
                               &tank.getDiffuser(2).getShelf(), &tank.getShelf()};
    for (const kShelf* shelf : shelves)
    {
        EXPECT_EQ(shelf->getHighShelf().getFrequency(), 2217.2815f);
        EXPECT_EQ(shelf->getHighShelf().getGain(), -1.2f);
        EXPECT_EQ(shelf->getLowShelf().getFrequency(), 65.412582f);
        EXPECT_EQ(shelf->getLowShelf().getGain(), -0.7f);
    }

    tank.setDiffusionSpread(1.0f); // stored only
    EXPECT_EQ(tank.getDiffuser(0).getCoefficient(), 0.0f);
    tank.setDiffusion(0.5f);
    EXPECT_EQ(tank.getDiffuser(0).getCoefficient(), 0.6f);
    EXPECT_EQ(tank.getDiffuser(1).getCoefficient(), 0.3f);
    EXPECT_EQ(tank.getDiffuser(2).getCoefficient(), 0.8f);
}

TEST(LateTank, OutputFeedsTheLoopDelay)
{
    kLateDiff tank;
    // A shelf gives out silence until a setter has run and is flat at 0 dB, so these four calls
    // let the impulse through with its height kept.
    tank.setHighShelfFrequency(2000.0f);
    tank.setLowShelfFrequency(2000.0f);
    tank.setHighShelfGain(0.0f);
    tank.setLowShelfGain(0.0f);
    tank.setDecayTime(kDefaultDecayTime);
    tank.setSize(10.5f);
    // Diffusion 0: each diffuser is a pure delay of its loop, so the impulse
    // leaves the tank after the three loops and enters the loop delay.
    std::vector<float> out;
    std::vector<float> fed;
    // The impulse is due at the feedback output after about 6303.6 + 2940.6 = 9244 samples, well
    // within the run.
    for (int i = 0; i < 12000; ++i)
    {
        out.push_back(tank.processSample(i == 0 ? 1.0f : 0.0f));
        fed.push_back(tank.getFeedbackOut());
    }
    // Index of the largest magnitude; the strict comparison keeps the earliest one on a tie.
    auto peak = [](const std::vector<float>& v)
    {
        std::size_t at = 0;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::fabs(v[i]) > std::fabs(v[at]))
                at = i;
        return at;
    };
    const std::size_t outPeak = peak(out);
    // 1748.5 + 2079.3 + 2472.8 samples of delay plus one sample per loop.
    EXPECT_NEAR(double(outPeak), 6300.6 + 3.0, 1.0);
    // Then the loop delay of 2940.6 samples, scaled by the loop gain.
    EXPECT_NEAR(double(peak(fed)), double(outPeak) + 2940.6, 1.0);
    EXPECT_NEAR(fed[peak(fed)] / out[outPeak], tank.getLoopGain(), 0.1f * tank.getLoopGain());
}

TEST(LateTank, BypassHoldsTheCountAndTheFeedback)
{
    kLateDiff tank;
    tank.setDecayTime(kDefaultDecayTime);
    tank.setSize(10.5f);
    tank.setModulation0(1e-4f);
    for (int i = 0; i < 40; ++i)
        tank.processSample(0.5f);
    const float feedback = tank.getFeedbackOut();
    tank.setBypass(true);
    // Were these 30 samples counted, the update would fall on the 11th of them and the modulation
    // would show too early.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(tank.processSample(0.25f), 0.25f);
    EXPECT_EQ(tank.getFeedbackOut(), feedback);
    tank.setBypass(false);
    // Ten more samples run the update due on the 51st.
    for (int i = 0; i < 10; ++i)
        tank.processSample(0.0f);
    // 40 + 10 processed samples make 50, so the first diffuser still has its plain delay; the next
    // sample adds the modulation.
    EXPECT_EQ(tank.getDiffuser(0).getDelayTime(), noteToPeriod(19.5f));
    tank.processSample(0.0f);
    EXPECT_EQ(tank.getDiffuser(0).getDelayTime(), 1e-4f + noteToPeriod(19.5f));

    // A tank works on single samples only: with bypass off, a frame still comes back as the same
    // pointer with its values untouched.
    float frame[2] = {0.5f, -0.25f};
    EXPECT_EQ(tank.processFrame(frame, 2), frame);
    EXPECT_EQ(frame[0], 0.5f);
    EXPECT_EQ(frame[1], -0.25f);
}
} // namespace
