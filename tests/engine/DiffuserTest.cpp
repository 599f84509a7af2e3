#include "engine/Diffuser.h"

#include "TestSupport.h"

namespace
{
// 2000 Hz at 0 dB: there c3 is exactly -c1, so the shelf passes a sample
// through without any residue beyond its anti-denormal offsets.
template <class Diffuser>
void setFlatShelf(Diffuser& d)
{
    d.setHighShelfFrequency(2000.0f);
    d.setLowShelfFrequency(2000.0f);
    d.setHighShelfGain(0.0f);
    d.setLowShelfGain(0.0f);
}

template <class Diffuser>
class DiffuserTest : public ::testing::Test
{
};
using Diffusers = ::testing::Types<kDiffDelay, kDiffDelay4p>;
TYPED_TEST_SUITE(DiffuserTest, Diffusers);

TYPED_TEST(DiffuserTest, SilentUntilSetAndLooplessUntilTheShelfIs)
{
    TypeParam fresh;
    for (float x : {1.0f, -0.3f, 0.7f})
        EXPECT_EQ(fresh.processSample(x), 0.0f);

    TypeParam noShelf;
    noShelf.setCoefficient(0.5f);
    noShelf.setDelayTime(seconds(3.0f));
    Noise noise;
    for (int i = 0; i < 200; ++i)
    {
        const float x = noise.next();
        ASSERT_EQ(noShelf.processSample(x), -0.5f * x);
    }
}

TYPED_TEST(DiffuserTest, AllpassImpulseResponse)
{
    // g = 0.5 on a line whose delay comes to 2 samples for kDiffDelay and to
    // exactly 10 for kDiffDelay4p: a loop of L = delay + 1 samples.
    const bool whole = std::is_same_v<TypeParam, kDiffDelay>;
    const int loop = whole ? 3 : 11;
    TypeParam d;
    d.setCoefficient(0.5f);
    d.setDelayTime(seconds(static_cast<float>(loop - 1)));
    setFlatShelf(d);
    const auto y = processAll(d, impulse(static_cast<std::size_t>(loop) * 6));
    float expected = -0.5f;
    for (std::size_t i = 0; i < y.size(); ++i)
    {
        if (i % static_cast<std::size_t>(loop) == 0)
        {
            EXPECT_EQ(y[i], expected) << "sample " << i;
            expected = i == 0 ? 0.75f : expected * 0.5f;
        }
        else
        {
            EXPECT_LT(std::fabs(y[i]), 1e-9f) << "sample " << i;
        }
    }
}

TYPED_TEST(DiffuserTest, ZeroCoefficientIsAPureDelayOfTheLoop)
{
    TypeParam d;
    d.setDelayTime(seconds(6.0f));
    setFlatShelf(d);
    const auto y = processAll(d, impulse(20));
    EXPECT_EQ(y[7], 1.0f);
    for (std::size_t i = 0; i < y.size(); ++i)
    {
        if (i != 7)
        {
            EXPECT_LT(std::fabs(y[i]), 1e-9f) << "sample " << i;
        }
    }
}

TYPED_TEST(DiffuserTest, BypassFreezesTheLoop)
{
    auto run = [](bool withBypass)
    {
        TypeParam d;
        d.setCoefficient(0.6f);
        d.setDelayTime(seconds(7.0f));
        setFlatShelf(d);
        std::vector<float> out;
        out.push_back(d.processSample(1.0f));
        for (int i = 0; i < 10; ++i)
            out.push_back(d.processSample(0.0f));
        if (withBypass)
        {
            d.setBypass(true);
            Noise noise;
            for (int i = 0; i < 30; ++i)
            {
                const float x = noise.next();
                EXPECT_EQ(d.processSample(x), x);
            }
            d.setBypass(false);
        }
        for (int i = 0; i < 60; ++i)
            out.push_back(d.processSample(0.0f));
        return out;
    };
    EXPECT_EQ(run(true), run(false));
}

TYPED_TEST(DiffuserTest, FramesPassUntouched)
{
    TypeParam d;
    d.setCoefficient(0.5f);
    setFlatShelf(d);
    float frame[2] = {0.5f, -0.25f};
    EXPECT_EQ(d.processFrame(frame, 2), frame);
    EXPECT_EQ(frame[0], 0.5f);
    EXPECT_EQ(frame[1], -0.25f);
    EXPECT_EQ(d.processSample(1.0f), -0.5f); // state still empty
}

TEST(Diffuser, AllpassKeepsEnergy)
{
    // A whole-sample allpass passes all the energy of an impulse; the tail
    // left after 3000 samples of a 37-sample loop at g = 0.7 is below 1e-30.
    kDiffDelay d;
    d.setCoefficient(0.7f);
    d.setDelayTime(seconds(36.0f));
    setFlatShelf(d);
    double energy = 0.0;
    for (float y : processAll(d, impulse(3000)))
        energy += double(y) * y;
    // Float rounding over ~80 recirculations.
    EXPECT_NEAR(energy, 1.0, 1e-5);
}

TEST(Diffuser, ShelfInTheLoopDampsTheTail)
{
    // The same loop with a -3 dB high shelf loses energy on every pass.
    kDiffDelay d;
    d.setCoefficient(0.7f);
    d.setDelayTime(seconds(36.0f));
    setFlatShelf(d);
    d.setHighShelfGain(-3.0f);
    double energy = 0.0;
    for (float y : processAll(d, impulse(3000)))
        energy += double(y) * y;
    EXPECT_LT(energy, 0.99);
}
} // namespace
