#include "engine/PreDelay.h"

#include "TestSupport.h"

namespace
{
class PreDelayTest : public ::testing::Test
{
protected:
    PreDelayTest()
    {
        block.setTime(0.006f);
        block.setSpread(-0.32f);
    }

    void frames(int n, float left = 0.0f, float right = 0.0f)
    {
        for (int i = 0; i < n; ++i)
        {
            float frame[2] = {left, right};
            block.processFrame(frame, 2);
        }
    }

    float leftSamples() const { return block.getLeft().getDelayTime() * kRate; }
    float rightSamples() const { return block.getRight().getDelayTime() * kRate; }

    kPreDelay block;
};

TEST_F(PreDelayTest, GlidesTowardItsTargetsFromZero)
{
    frames(2205);
    // Half of the 349.27-sample target after 0.05 s.
    expectShown(leftSamples(), 174.65, 5);
    EXPECT_EQ(delaySamples(block.getLeft().getDelayTime()), 174);
}

// The glide's step follows the block's own rate, also when the rate changes
// between frames: at twice the rate the delays take twice as many frames to
// get halfway (after one frame at 44100 Hz, 4410 at 88200 Hz).
TEST_F(PreDelayTest, GlideFollowsTheBlocksOwnRate)
{
    frames(1);
    block.setSampleRate(88200.0f);
    frames(4410);
    expectShown(leftSamples(), 174.7, 4);
}

TEST_F(PreDelayTest, FirstReachesTheWholeSampleTargets)
{
    int leftFrame = 0;
    int rightFrame = 0;
    for (int frame = 1; frame <= 40000; ++frame)
    {
        frames(1);
        if (leftFrame == 0 && delaySamples(block.getLeft().getDelayTime()) == 349)
            leftFrame = frame;
        if (rightFrame == 0 && delaySamples(block.getRight().getDelayTime()) == 179)
            rightFrame = frame;
    }
    EXPECT_EQ(leftFrame, 22829);
    EXPECT_EQ(rightFrame, 16755);
    // Settled below the targets of 349.27 and 179.93 samples.
    EXPECT_EQ(delaySamples(block.getLeft().getDelayTime()), 349);
    EXPECT_EQ(delaySamples(block.getRight().getDelayTime()), 179);
}

TEST_F(PreDelayTest, SettledDelaysShiftTheChannels)
{
    frames(60000);
    std::vector<float> left;
    std::vector<float> right;
    for (int i = 0; i < 400; ++i)
    {
        float frame[2] = {i == 0 ? 1.0f : 0.0f, i == 0 ? -1.0f : 0.0f};
        block.processFrame(frame, 2);
        left.push_back(frame[0]);
        right.push_back(frame[1]);
    }
    EXPECT_EQ(left[349], 1.0f);
    EXPECT_EQ(right[179], -1.0f);
}

TEST_F(PreDelayTest, SpreadOfOneDoublesOneSideAndZeroesTheOther)
{
    for (float spread : {-1.0f, 1.0f})
    {
        kPreDelay p;
        p.setTime(0.006f);
        p.setSpread(spread);
        // The zero target shows where the 1e-13 offset goes: onto the stored
        // state only, not onto the time handed to the line.
        const kDelay& toZero = spread < 0 ? p.getRight() : p.getLeft();
        float frame[2] = {0.0f, 0.0f};
        p.processFrame(frame, 2);
        EXPECT_EQ(toZero.getDelayTime(), 0.0f);
        p.processFrame(frame, 2);
        const float k = (1.0f / 2205.0f) * 0.693147f;
        EXPECT_EQ(toZero.getDelayTime(), k * (0.0f - 1e-13f) + 1e-13f);
        for (int i = 0; i < 100000; ++i)
        {
            float frame[2] = {0.0f, 0.0f};
            p.processFrame(frame, 2);
        }
        const float longer = spread < 0 ? p.getLeft().getDelayTime() : p.getRight().getDelayTime();
        const float zero = spread < 0 ? p.getRight().getDelayTime() : p.getLeft().getDelayTime();
        // The glide stalls once its step is below half a float ulp of the
        // state: about 1.5e-6 s short of 0.012 s.
        EXPECT_NEAR(longer, 0.012f, 2e-6f) << spread;
        EXPECT_EQ(delaySamples(longer), 529) << spread;
        EXPECT_EQ(delaySamples(zero), 0) << spread;
    }
}

TEST_F(PreDelayTest, ZeroTimeAndBypassHoldTheGlide)
{
    frames(1000, 0.3f, -0.3f);
    const float left = block.getLeft().getDelayTime();
    const float right = block.getRight().getDelayTime();

    block.setTime(0.0f);
    for (int i = 0; i < 500; ++i)
    {
        float frame[2] = {0.5f, -0.25f};
        EXPECT_EQ(block.processFrame(frame, 2), frame);
        EXPECT_EQ(frame[0], 0.5f);
        EXPECT_EQ(frame[1], -0.25f);
    }
    EXPECT_EQ(block.processSample(0.125f), 0.125f);
    block.setTime(0.006f);
    block.setBypass(true);
    frames(500, 0.5f, -0.25f);
    EXPECT_EQ(block.processSample(0.125f), 0.125f);
    EXPECT_EQ(block.getLeft().getDelayTime(), left);
    EXPECT_EQ(block.getRight().getDelayTime(), right);

    // Resumed, the glide continues exactly as if never held.
    block.setBypass(false);
    kPreDelay reference;
    reference.setTime(0.006f);
    reference.setSpread(-0.32f);
    for (int i = 0; i < 1001; ++i)
    {
        float frame[2] = {0.0f, 0.0f};
        reference.processFrame(frame, 2);
    }
    frames(1);
    EXPECT_EQ(block.getLeft().getDelayTime(), reference.getLeft().getDelayTime());
    EXPECT_EQ(block.getRight().getDelayTime(), reference.getRight().getDelayTime());
}

TEST_F(PreDelayTest, MonoProcessingGlidesBothButWritesLeftOnly)
{
    kPreDelay stereo;
    stereo.setTime(0.006f);
    stereo.setSpread(-0.32f);
    for (int i = 0; i < 3000; ++i)
    {
        block.processSample(1.0f);
        float frame[2] = {1.0f, 0.0f};
        stereo.processFrame(frame, 2);
    }
    EXPECT_EQ(block.getRight().getDelayTime(), stereo.getRight().getDelayTime());
    // The right line was never written: silence comes out of it.
    for (int i = 0; i < 3000; ++i)
    {
        float frame[2] = {0.0f, 0.0f};
        block.processFrame(frame, 2);
        ASSERT_EQ(frame[1], 0.0f) << i;
        if (i < 100)
        {
            ASSERT_EQ(frame[0], 1.0f) << i; // the left line holds ones
        }
    }
}
} // namespace
