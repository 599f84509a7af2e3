/*
 * Checks how the stereo early block turns its settings into delays, coefficients and shelf values
 * on each side, and how it carries state from frame to frame. The fixture sets up a new block for
 * each test. The tests read settings back through getters or compare the output with a second
 * block set up the same way, which needs no stored output values but does need matching input on
 * both.
 */
#include "engine/EarlyReflections.h"

#include "TestSupport.h"

namespace
{
// The early block as the reverb sets it up, at the processor's defaults.
class EarlyTest : public ::testing::Test
{
protected:
    EarlyTest() { setUp(block); }

    static void setUp(kEarlyReflection& e)
    {
        // Spread goes in before size because a new spread takes effect only at the next setSize().
        e.setSpread(-2.0f);
        e.setHighShelfFrequency(97.0f);
        e.setHighShelfGain(-1.2f);
        e.setLowShelfFrequency(36.0f);
        e.setLowShelfGain(-0.7f);
        e.setDiffusionSpread(0.0f);
        e.setSize(24.0f);
        e.setDiffusion(0.5f);
    }

    // Runs n frames and returns the output interleaved, left at even indices and right at odd
    // ones. A null noise feeds silence; otherwise the caller's generator moves on by two values
    // per frame.
    static std::vector<float> frames(kEarlyReflection& e, int n, Noise* noise)
    {
        std::vector<float> out;
        for (int i = 0; i < n; ++i)
        {
            float frame[2] = {noise ? noise->next() : 0.0f, noise ? noise->next() : 0.0f};
            e.processFrame(frame, 2);
            out.push_back(frame[0]);
            out.push_back(frame[1]);
        }
        return out;
    }

    static void expectCoefficients(const kEarlyDiff& side, float a, float b, float c)
    {
        EXPECT_EQ(side.getDiffuser(0).getCoefficient(), a);
        EXPECT_EQ(side.getDiffuser(1).getCoefficient(), b);
        EXPECT_EQ(side.getDiffuser(2).getCoefficient(), c);
    }

    kEarlyReflection block;
};

TEST_F(EarlyTest, SideSizesAndDelaysAtTheDefaultSize)
{
    struct Side
    {
        const kEarlyDiff& side;
        float note;
        int delays[3];
    };
    // Left is size minus spread, 24 - (-2) = 26, and right is size plus spread, 22. Four steps of
    // size scale a delay by about 1.26, so the right side's first two delays equal the left's last
    // two.
    const Side sides[] = {{block.getLeft(), 26.0f, {756, 953, 1201}},
                          {block.getRight(), 22.0f, {953, 1201, 1513}}};
    for (const Side& s : sides)
    {
        EXPECT_EQ(s.side.getSize(), s.note);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(delaySamples(s.side.getDiffuser(i).getDelayTime()), s.delays[i]);
            EXPECT_EQ(s.side.getDiffuser(i).getCoefficient(), 0.5f);
        }
    }
}

TEST_F(EarlyTest, SpreadWaitsForTheNextSize)
{
    block.setSpread(3.0f);
    EXPECT_EQ(block.getLeft().getSize(), 26.0f);
    EXPECT_EQ(block.getRight().getSize(), 22.0f);
    // Now 40 - 3 = 37 on the left and 40 + 3 = 43 on the right.
    block.setSize(40.0f);
    EXPECT_EQ(block.getLeft().getSize(), 37.0f);
    EXPECT_EQ(block.getRight().getSize(), 43.0f);
}

TEST_F(EarlyTest, DiffusionCoefficients)
{
    block.setDiffusionSpread(1.0f); // re-applies the stored 0.5 at once
    // A diffusion spread of 1 shifts the three coefficients by +0.1, -0.2 and +0.3.
    expectCoefficients(block.getLeft(), 0.6f, 0.3f, 0.8f);
    expectCoefficients(block.getRight(), 0.6f, 0.3f, 0.8f);
    block.setDiffusion(0.1f);
    // 0.1 - 0.2 falls below zero and is clamped.
    EXPECT_EQ(block.getLeft().getDiffuser(1).getCoefficient(), 0.0f);
    block.setDiffusionSpread(0.0f);
    block.setDiffusion(1.2f);
    expectCoefficients(block.getRight(), 1.0f, 1.0f, 1.0f);
    block.setDiffusion(-0.3f);
    expectCoefficients(block.getLeft(), 0.0f, 0.0f, 0.0f);
}

TEST_F(EarlyTest, ShelfSettingsReachAllEightShelves)
{
    for (const kEarlyDiff* side : {&block.getLeft(), &block.getRight()})
    {
        const kShelf* shelves[] = {&side->getDiffuser(0).getShelf(),
                                   &side->getDiffuser(1).getShelf(),
                                   &side->getDiffuser(2).getShelf(), &side->getShelf()};
        for (const kShelf* shelf : shelves)
        {
            // The setters took note numbers, 97 and 36; the shelves hold frequencies in hertz.
            EXPECT_EQ(shelf->getHighShelf().getFrequency(), 2217.2815f);
            EXPECT_EQ(shelf->getHighShelf().getGain(), -1.2f);
            EXPECT_EQ(shelf->getLowShelf().getFrequency(), 65.412582f);
            EXPECT_EQ(shelf->getLowShelf().getGain(), -0.7f);
        }
    }
}

TEST_F(EarlyTest, SizeSixtyPassesThroughAndHoldsState)
{
    kEarlyReflection reference;
    setUp(reference);
    Noise a;
    Noise b;
    // Two new generators give the same noise, so both blocks end in the same state.
    EXPECT_EQ(frames(block, 3000, &a), frames(reference, 3000, &b));

    block.setSize(60.0f);
    Noise pause;
    // The reference doesn't run during this pause, so any state moved here would show in the
    // comparison below.
    for (int i = 0; i < 2000; ++i)
    {
        float frame[2] = {pause.next(), pause.next()};
        const float in[2] = {frame[0], frame[1]};
        EXPECT_EQ(block.processFrame(frame, 2), frame);
        ASSERT_EQ(frame[0], in[0]);
        ASSERT_EQ(frame[1], in[1]);
    }
    block.setSize(24.0f);
    // The held tails come out as if no time had passed.
    EXPECT_EQ(frames(block, 3000, nullptr), frames(reference, 3000, nullptr));

    // Just under 60 the block processes again, which pins the threshold.
    block.setSize(59.999f);
    float frame[2] = {0.5f, 0.5f};
    block.processFrame(frame, 2);
    EXPECT_NE(frame[0], 0.5f);
}

TEST_F(EarlyTest, SidesAreNotCoupled)
{
    // A silent block is the yardstick instead of zero, since the shelves add small anti-denormal
    // offsets to the output.
    kEarlyReflection silent;
    setUp(silent);
    for (int i = 0; i < 5000; ++i)
    {
        float frame[2] = {i == 0 ? 1.0f : 0.0f, 0.0f};
        float quiet[2] = {0.0f, 0.0f};
        block.processFrame(frame, 2);
        silent.processFrame(quiet, 2);
        ASSERT_EQ(frame[1], quiet[1]) << i;
    }
}

TEST_F(EarlyTest, MonoProcessingRunsTheLeftSideOnly)
{
    kEarlyReflection reference;
    setUp(reference);
    Noise noise;
    for (int i = 0; i < 2000; ++i)
    {
        const float x = noise.next();
        float frame[2] = {x, 0.0f};
        reference.processFrame(frame, 2);
        ASSERT_EQ(block.processSample(x), frame[0]);
    }
    // The right side never ran: it is where a new block's right side is.
    kEarlyReflection fresh;
    setUp(fresh);
    const auto after = frames(block, 2000, nullptr);
    const auto expected = frames(fresh, 2000, nullptr);
    // Odd indices are the right channel; the left one still carries the tail of the noise.
    for (std::size_t i = 1; i < after.size(); i += 2)
        ASSERT_EQ(after[i], expected[i]) << i;
}
} // namespace
