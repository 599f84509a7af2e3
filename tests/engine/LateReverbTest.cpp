/*
 * Checks the stereo late reverb block, which drives a left and a right tank from one group of
 * settings and moves their delays with an oscillator. Settings go in through the block, and the
 * tests read the effect back from the tanks, from the phase and tap offsets, or from processed
 * frames. Held state is judged by exact equality with a second block that was given the same
 * settings and input, so the two must also see matching updates.
 */
#include "engine/LateReverb.h"

#include "TestSupport.h"

namespace
{
// The late block as the reverb sets it up, at the processor's defaults.
class LateTest : public ::testing::Test
{
protected:
    LateTest() { setUp(block); }

    // Static, so that a test can bring further blocks to the same settings and compare them with
    // the fixture's own.
    static void setUp(kLateReflection& l)
    {
        l.setSpread(1.5f);
        // The block takes shelf frequencies as note numbers and hands the tanks Hz: 97 becomes
        // 2217.28 Hz and 36 becomes 65.41 Hz.
        l.setHighShelfFrequency(97.0f);
        l.setHighShelfGain(-1.2f);
        l.setLowShelfFrequency(36.0f);
        l.setLowShelfGain(-0.7f);
        l.setModulationRate(0.37f);
        l.setModulationDepth(0.39f);
        l.setDiffusionSpread(0.0f);
        l.setSize(12.0f);
        l.setDiffusion(0.5f);
        // Follows setSize, and a tank only stores a new decay time, so the loop gains take it in
        // at the tanks' next update.
        l.setDecay(30.0f);
    }

    static std::vector<float> frames(kLateReflection& l, int n, Noise* noise)
    {
        std::vector<float> out;
        for (int i = 0; i < n; ++i)
        {
            // Braces evaluate left to right, so the left channel takes the first of each pair of
            // noise values. Without a source the input is silence.
            float frame[2] = {noise ? noise->next() : 0.0f, noise ? noise->next() : 0.0f};
            l.processFrame(frame, 2);
            out.push_back(frame[0]);
            out.push_back(frame[1]);
        }
        return out;
    }

    kLateReflection block;
};

// The left tank gets the size minus the spread and the right one the size plus the spread: 12 -
// 1.5 = 10.5 and 12 + 1.5 = 13.5.
TEST_F(LateTest, SpreadAndSizeMoveTheTanks)
{
    EXPECT_EQ(block.getLeft().getSize(), 10.5f);
    EXPECT_EQ(block.getRight().getSize(), 13.5f);
    block.setSize(20.0f);
    EXPECT_EQ(block.getLeft().getSize(), 18.5f);
    EXPECT_EQ(block.getRight().getSize(), 21.5f);
    block.setSpread(0.5f); // resizes at once
    EXPECT_EQ(block.getLeft().getSize(), 19.5f);
    EXPECT_EQ(block.getRight().getSize(), 20.5f);
}

TEST_F(LateTest, DecayTimeFromTheExponent)
{
    // 0.001 * 1.2202^x, the product in double: 0.39168 s at 30.
    EXPECT_EQ(block.getLeft().getDecayTime(), 0x1.91143cp-2f);
    // 60 gives about 153.4 s and 10 about 7.3 ms. The tanks show the new time without a frame
    // being run.
    block.setDecay(60.0f);
    EXPECT_EQ(block.getLeft().getDecayTime(), 0x1.32d31p+7f);
    EXPECT_EQ(block.getRight().getDecayTime(), 0x1.32d31p+7f);
    block.setDecay(10.0f);
    EXPECT_EQ(block.getRight().getDecayTime(), 0x1.df806p-8f);
}

TEST_F(LateTest, DefaultLoopGainsAfterTheFirstUpdate)
{
    // The tanks update on their 51st sample; one frame fewer would still show gains from before
    // setDecay.
    frames(block, 51, nullptr);
    expectShown(block.getLeft().getLoopGain(), 0.1310, 4);
    expectShown(block.getRight().getLoopGain(), 0.1810, 4);
}

TEST_F(LateTest, RightOffsetsMirrorTheLeft)
{
    Noise noise;
    for (int i = 0; i < 30000; ++i)
    {
        frames(block, 1, &noise);
        for (int tap = 0; tap < 4; ++tap)
            ASSERT_EQ(block.getRightModulation(tap), -block.getLeftModulation(tap));
    }
    // 0.39 ms is about 17.2 samples; the glide has long settled.
    float peak = 0.0f;
    // One cycle at 0.37 Hz lasts 44100 / 0.37, about 119189 frames, so 120000 frames are sure to
    // cross the peak.
    for (int i = 0; i < 120000; ++i)
    {
        frames(block, 1, nullptr);
        peak = std::max(peak, std::fabs(block.getLeftModulation(1)));
    }
    expectShown(peak * kRate, 17.2, 3);
}

TEST_F(LateTest, TapsAtPhaseZero)
{
    kLateReflection l;
    // Rate 0 keeps the phase at 0. No frame is processed in this test: the update it reads is run
    // by the setters.
    l.setModulationRate(0.0f);
    l.setModulationDepth(1000.0f); // one second, to read the shape
    // One update: the depth has glided 3.1435e-4 of the way.
    const float depth = l.getLeftModulation(1);
    EXPECT_NEAR(depth, 3.1435e-4f, 1e-8f);
    EXPECT_EQ(l.getLeftModulation(0), 0.75f * depth);
    EXPECT_EQ(l.getLeftModulation(2), 0.75f * depth);
    EXPECT_EQ(l.getLeftModulation(3), 0.0f);
}

TEST_F(LateTest, PhaseIncrementLimits)
{
    kLateReflection l;
    // A negative rate counts as 0, so the phase stays put instead of running backwards.
    l.setModulationRate(-1.0f);
    float frame[2] = {0.0f, 0.0f};
    for (int i = 0; i < 100; ++i)
        l.processFrame(frame, 2);
    EXPECT_EQ(l.getPhase(0), 0.0f);

    l.setModulationRate(30000.0f); // above half the engine rate
    // The step is capped at half a cycle, where 30000 / 44100 would give about 0.68. The setter
    // itself advances the phase once to 0.5; the next frame reaches 1, which wraps to 0.
    EXPECT_EQ(l.getPhase(0), 0.5f);
    l.processFrame(frame, 2);
    EXPECT_EQ(l.getPhase(3), 0.0f);
}

// The oscillator's phase step and depth glide follow the block's own rate,
// also when the rate or the modulation rate changes between frames. With the
// phase at 0, tap 1 stands at the full (glided) depth.
TEST_F(LateTest, ModulationFollowsTheBlocksOwnRate)
{
    kLateReflection l;
    l.setModulationDepth(1.0f); // 1 ms, stored in seconds with its offset
    const float target = static_cast<float>(0.001 + static_cast<double>(1e-13f));
    float depth = l.getLeftModulation(1);
    l.setSampleRate(88200.0f);
    float frame[2] = {0.0f, 0.0f};
    l.processFrame(frame, 2);
    // Exactly one glide step from the depth read earlier, so setSampleRate must not step the glide
    // itself. The factor at 88200 Hz is half of that at 44100 Hz.
    EXPECT_EQ(l.getLeftModulation(1), glideStep(target, glideFactor(0.05f, 88200.0f), &depth));

    l.setModulationRate(441.0f); // steps of 0.005 cycles at 88200 Hz
    l.setSampleRate(44100.0f);   // then of 0.01
    l.processFrame(frame, 2);
    // The rate setter advanced the phase by 0.005 and the frame by 0.01, 0.015 in all. Changing
    // the sample rate adds no step of its own.
    EXPECT_EQ(l.getPhase(0), phaseIncrement(441.0f, 88200.0f) + phaseIncrement(441.0f, 44100.0f));
}

TEST_F(LateTest, ZeroDepthGlidesToTheOffset)
{
    kLateReflection l;
    l.setModulationRate(0.0f);
    l.setModulationDepth(0.0f);
    float frame[2] = {0.0f, 0.0f};
    for (int i = 0; i < 200000; ++i)
        l.processFrame(frame, 2);
    // Tap 1 at phase 0 stands at the full depth: 1e-13 s, not 0.
    EXPECT_NEAR(l.getLeftModulation(1), 1e-13f, 1e-16f);
}

TEST_F(LateTest, DiffusionSpreadReappliesTheDiffusion)
{
    // A tank alone only stores this spread. No setDiffusion follows here, so the block has to
    // apply its diffusion of 0.5 again for the coefficients to move.
    block.setDiffusionSpread(1.0f);
    for (const kLateDiff* tank : {&block.getLeft(), &block.getRight()})
    {
        EXPECT_EQ(tank->getDiffuser(0).getCoefficient(), 0.6f);
        EXPECT_EQ(tank->getDiffuser(1).getCoefficient(), 0.3f);
        EXPECT_EQ(tank->getDiffuser(2).getCoefficient(), 0.8f);
    }
}

TEST_F(LateTest, ShelfNotesReachBothTanksInHz)
{
    for (const kLateDiff* tank : {&block.getLeft(), &block.getRight()})
    {
        EXPECT_EQ(tank->getShelf().getHighShelf().getFrequency(), 2217.2815f);
        EXPECT_EQ(tank->getDiffuser(2).getShelf().getLowShelf().getFrequency(), 65.412582f);
    }
}

TEST_F(LateTest, CrossFeedIsTheOnlyPathToTheOtherSide)
{
    // An impulse on one side reaches the other side's output one frame after
    // the driven tank's loop delay has passed it on, and not before.
    for (int side = 0; side < 2; ++side)
    {
        SCOPED_TRACE(side);
        kLateReflection driven;
        // An undriven twin with the same modulation. Comparing against it, not against zero,
        // leaves out what the filters' small offsets put into the signal.
        kLateReflection silent;
        setUp(driven);
        setUp(silent);
        const kLateDiff& tank = side == 0 ? driven.getLeft() : driven.getRight();
        const kLateDiff& quietTank = side == 0 ? silent.getLeft() : silent.getRight();
        const int other = 1 - side;
        int firstFeedback = -1;
        int firstDifference = -1;
        for (int i = 0; i < 20000 && firstDifference < 0; ++i)
        {
            float frame[2] = {0.0f, 0.0f};
            float quiet[2] = {0.0f, 0.0f};
            frame[side] = i == 0 ? 1.0f : 0.0f;
            driven.processFrame(frame, 2);
            silent.processFrame(quiet, 2);
            if (firstFeedback < 0 && tank.getFeedbackOut() != quietTank.getFeedbackOut())
                firstFeedback = i;
            if (frame[other] != quiet[other])
                firstDifference = i;
        }
        // Without this check, a feedback never seen (-1) and a difference already in frame 0 would
        // satisfy the next line.
        ASSERT_GT(firstFeedback, 0);
        // The other tank takes up the loop output in the following frame, hence the lag of one.
        EXPECT_EQ(firstDifference, firstFeedback + 1);
    }
}

TEST_F(LateTest, SizeFortyEightPassesThroughAndHoldsState)
{
    kLateReflection reference;
    setUp(reference);
    Noise a;
    Noise b;
    EXPECT_EQ(frames(block, 4000, &a), frames(reference, 4000, &b));

    float phase = block.getPhase(0);
    // At exactly 48 the frames pass through untouched and the oscillator stops, so none of the
    // pause noise may turn up in the later tail.
    block.setSize(48.0f);
    Noise pause;
    for (int i = 0; i < 3000; ++i)
    {
        float frame[2] = {pause.next(), pause.next()};
        const float in[2] = {frame[0], frame[1]};
        EXPECT_EQ(block.processFrame(frame, 2), frame);
        ASSERT_EQ(frame[0], in[0]);
        ASSERT_EQ(frame[1], in[1]);
    }
    EXPECT_EQ(block.getPhase(0), phase);
    block.setSize(12.0f);
    // setSize updates the tanks at once, so the reference needs the same call at the same point to
    // stay comparable.
    reference.setSize(12.0f);
    EXPECT_EQ(frames(block, 8000, nullptr), frames(reference, 8000, nullptr));

    // The pass-through is tied to the exact value: the slightest step above 48 and the block runs
    // again. The phase is read after the setter, so only the frame can move it.
    block.setSize(48.0001f);
    phase = block.getPhase(0);
    frames(block, 1, nullptr);
    EXPECT_NE(block.getPhase(0), phase);
}

TEST_F(LateTest, BypassHoldsState)
{
    kLateReflection reference;
    setUp(reference);
    Noise a;
    Noise b;
    frames(block, 4000, &a);
    frames(reference, 4000, &b);
    block.setBypass(true);
    Noise pause;
    for (int i = 0; i < 3000; ++i)
    {
        float frame[2] = {pause.next(), pause.next()};
        const float in[2] = {frame[0], frame[1]};
        block.processFrame(frame, 2);
        ASSERT_EQ(frame[0], in[0]);
        ASSERT_EQ(frame[1], in[1]);
    }
    block.setBypass(false);
    EXPECT_EQ(frames(block, 8000, nullptr), frames(reference, 8000, nullptr));
    // Bypass is off again here, so it is the mono path itself that returns its input unchanged.
    EXPECT_EQ(block.processSample(0.3f), 0.3f);
}
} // namespace
