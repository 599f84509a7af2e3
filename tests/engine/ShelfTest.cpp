#include "engine/Shelf.h"

#include "TestSupport.h"

#include <memory>

namespace
{
template <class Filter>
std::unique_ptr<Filter> makeFilter(float hz, float dB)
{
    auto f = std::make_unique<Filter>();
    f->setFrequency(hz);
    f->setGain(dB);
    return f;
}

struct CoefficientRow
{
    bool high;
    float hz;
    float dB;
    float c1, c2, c3;
};

// The worked coefficient table (0.8165882, 1.903914, -1.720503 and so on to
// seven digits), pinned to the bit: the values were computed independently
// with every rounding step of the design.
TEST(Shelf, CoefficientTable)
{
    const CoefficientRow rows[] = {
        // 0.8165882, 1.903914, -1.720503
        {true, 1000.0f, 6.0f, 0x1.a217d8p-1f, 0x1.e766f0p+0f, -0x1.b872dcp+0f},
        // 0.9038980, 1.047819, -0.8560787
        {false, 1000.0f, 6.0f, 0x1.cecbb8p-1f, 0x1.0c3de2p+0f, -0x1.b64ff4p-1f},
        // 0.6804513, 0.8271987, -0.5076501
        {true, 2959.673f, -2.0f, 0x1.5c641ep-1f, 0x1.a78698p-1f, -0x1.03eab8p-1f},
        // 0.9554300, 0.9895462, -0.9658838
        {false, 233.0892f, -5.5f, 0x1.e92e20p-1f, 0x1.faa5cep-1f, -0x1.ee8852p-1f},
    };
    for (const CoefficientRow& row : rows)
    {
        SCOPED_TRACE(row.hz);
        float c[3];
        if (row.high)
        {
            const auto f = makeFilter<kBiLin1pHS>(row.hz, row.dB);
            c[0] = f->getC1(), c[1] = f->getC2(), c[2] = f->getC3();
        }
        else
        {
            const auto f = makeFilter<kBiLin1pLS>(row.hz, row.dB);
            c[0] = f->getC1(), c[1] = f->getC2(), c[2] = f->getC3();
        }
        EXPECT_EQ(c[0], row.c1);
        EXPECT_EQ(c[1], row.c2);
        EXPECT_EQ(c[2], row.c3);
    }
}

TEST(Shelf, SilentUntilASetterRuns)
{
    kBiLin1pHS high;
    kBiLin1pLS low;
    kShelf shelf;
    for (float x : {1.0f, -0.5f, 0.25f, 1e3f})
    {
        EXPECT_EQ(high.processSample(x), 0.0f);
        EXPECT_EQ(low.processSample(x), 0.0f);
        EXPECT_EQ(shelf.processSample(x), 0.0f);
    }
}

TEST(Shelf, ZeroGainIsFlat)
{
    kBiLin1pHS high;
    high.setFrequency(1000.0f);
    EXPECT_EQ(high.getC2(), 1.0f);
    EXPECT_EQ(high.getC1(), 0x1.bbcbb2p-1f); // 0.8667884
    // c3 = 1 - (1 + c1): one ulp away from -c1 after rounding 1 + c1.
    EXPECT_EQ(high.getC3(), -0x1.bbcbb0p-1f);

    Noise noise;
    for (int i = 0; i < 1000; ++i)
    {
        const float x = noise.next();
        // Float rounding of the recursion only.
        EXPECT_NEAR(high.processSample(x), x, 1e-5f);
    }
}

// Steady-state gains measured with a constant and with an alternating input.
template <class Filter>
void expectGains(float dcGain, float nyquistGain)
{
    auto dc = makeFilter<Filter>(1000.0f, 6.0f);
    auto nyquist = makeFilter<Filter>(1000.0f, 6.0f);
    float dcOut = 0.0f;
    float nyquistOut = 0.0f;
    for (int i = 0; i < 4000; ++i)
    {
        dcOut = dc->processSample(1.0f);
        nyquistOut = nyquist->processSample(i % 2 == 0 ? 1.0f : -1.0f);
    }
    // The poles decay within a few hundred samples; what is left is float
    // rounding in the recursion.
    EXPECT_NEAR(dcOut, dcGain, 1e-4f * dcGain);
    EXPECT_NEAR(std::fabs(nyquistOut), nyquistGain, 1e-4f * nyquistGain);
}

TEST(Shelf, GainAtDcAndNyquist)
{
    // +6 dB asks for A^2 = 1.05925^12: 5.9996 dB.
    const float a2 = static_cast<float>(std::pow(1.05925, 12.0));
    EXPECT_NEAR(20.0 * std::log10(a2), 5.9996, 1e-4);
    expectGains<kBiLin1pHS>(1.0f, a2);
    expectGains<kBiLin1pLS>(a2, 1.0f);
}

TEST(Shelf, SilenceSettlesOnTheAntiDenormalOffset)
{
    auto high = makeFilter<kBiLin1pHS>(1000.0f, 6.0f);
    auto low = makeFilter<kBiLin1pLS>(1000.0f, 6.0f);
    const float a2 = static_cast<float>(std::pow(1.05925, 12.0));
    float h = 0.0f;
    float l = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        h = high->processSample(0.0f);
        l = low->processSample(0.0f);
        ASSERT_EQ(std::fpclassify(h), FP_NORMAL);
        ASSERT_EQ(std::fpclassify(l), FP_NORMAL);
    }
    EXPECT_NEAR(h, 1e-12, 1e-15);
    EXPECT_NEAR(l, 1e-10 * a2, 1e-13);
}

// The offset is added in double and rounded back to float. For these inputs
// (the largest where it matters) adding it in float would round differently.
// At 0 dB, c2 is exactly 1, so a new filter's first output is x + offset.
TEST(Shelf, OffsetIsAddedInDouble)
{
    const float nearHigh = -0x1.fffffep-37f;
    const float nearLow = -0x1.6df37ep-32f;
    const float high = static_cast<float>(static_cast<double>(nearHigh) + 1e-12);
    const float low = static_cast<float>(static_cast<double>(nearLow) + 1e-10);
    ASSERT_NE(high, nearHigh + static_cast<float>(1e-12));
    ASSERT_NE(low, nearLow + static_cast<float>(1e-10));
    EXPECT_EQ(makeFilter<kBiLin1pHS>(1000.0f, 0.0f)->processSample(nearHigh), high);
    EXPECT_EQ(makeFilter<kBiLin1pLS>(1000.0f, 0.0f)->processSample(nearLow), low);
}

TEST(Shelf, CornersAreClampedIntoTheBand)
{
    const auto atFloor = makeFilter<kBiLin1pHS>(1.7944336f, 0.0f);
    for (float hz : {0.0f, -50.0f, 1.0f})
        EXPECT_EQ(makeFilter<kBiLin1pHS>(hz, 0.0f)->getC1(), atFloor->getC1()) << hz;

    // 30000 Hz lands on the top corner, 20752.94 Hz: k = 3.497134.
    const auto top = makeFilter<kBiLin1pHS>(30000.0f, 0.0f);
    expectShown(top->getC1(), -0.5552723, 7);
    EXPECT_EQ(top->getC1(), makeFilter<kBiLin1pHS>(20752.941f, 0.0f)->getC1());
    // The gain shift comes before the clamp: 30000 Hz divided by A (about 2)
    // lies inside the band; clamping first would give both filters the corner
    // 20752.94 Hz / A.
    EXPECT_NE(makeFilter<kBiLin1pLS>(30000.0f, 12.0f)->getC1(),
              makeFilter<kBiLin1pLS>(20752.941f, 12.0f)->getC1());
}

TEST(Shelf, TwoBandShelfIsHighThenLow)
{
    kShelf shelf;
    shelf.setHighShelfFrequency(2959.673f);
    shelf.setHighShelfGain(-2.0f);
    shelf.setLowShelfFrequency(233.0892f);
    shelf.setLowShelfGain(-5.5f);
    auto high = makeFilter<kBiLin1pHS>(2959.673f, -2.0f);
    auto low = makeFilter<kBiLin1pLS>(233.0892f, -5.5f);
    Noise noise;
    for (int i = 0; i < 2000; ++i)
    {
        const float x = noise.next();
        ASSERT_EQ(shelf.processSample(x), low->processSample(high->processSample(x)));
    }
}

TEST(Shelf, IgnoresBypassAndFrames)
{
    auto plain = makeFilter<kBiLin1pLS>(500.0f, 3.0f);
    auto flagged = makeFilter<kBiLin1pLS>(500.0f, 3.0f);
    flagged->setBypass(true);
    float frame[2] = {0.25f, -0.75f};
    EXPECT_EQ(flagged->processFrame(frame, 2), frame);
    EXPECT_EQ(frame[0], 0.25f);
    EXPECT_EQ(frame[1], -0.75f);
    Noise noise;
    for (int i = 0; i < 500; ++i)
    {
        const float x = noise.next();
        ASSERT_EQ(flagged->processSample(x), plain->processSample(x));
    }
}
} // namespace
