#include "engine/Delay.h"

#include "TestSupport.h"

#include <memory>

namespace
{
// Index of the first non-zero sample, or -1.
int firstNonZero(const std::vector<float>& y)
{
    for (std::size_t i = 0; i < y.size(); ++i)
        if (y[i] != 0.0f)
            return static_cast<int>(i);
    return -1;
}

TEST(Delay, DefaultIsHalfASecond)
{
    kDelay whole;
    kDelay4p fractional;
    const auto x = impulse(22100);
    const auto a = processAll(whole, x);
    const auto b = processAll(fractional, x);
    EXPECT_EQ(firstNonZero(a), 22050);
    EXPECT_EQ(a[22050], 1.0f);
    EXPECT_EQ(firstNonZero(b), 22050);
    EXPECT_EQ(b[22050], 1.0f);
    EXPECT_EQ(b[22051], 0.0f);
}

TEST(Delay, WholeSampleDelayTruncatesAndClamps)
{
    kDelay line;
    line.setDelayTime(0.006f); // 264.6 samples
    EXPECT_EQ(firstNonZero(processAll(line, impulse(400))), 264);

    kDelay longest;
    longest.setDelayTime(5.0f);
    const auto y = processAll(longest, impulse(192010));
    EXPECT_EQ(firstNonZero(y), kDelay::kLength - 1);

    kDelay huge;
    huge.setDelayTime(1e30f); // clamped to the longest delay, not wrapped
    EXPECT_EQ(firstNonZero(processAll(huge, impulse(192010))), kDelay::kLength - 1);

    kDelay negative;
    negative.setDelayTime(-1.0f);
    EXPECT_EQ(negative.processSample(0.5f), 0.5f);
    kDelay nan; // a NaN time acts as no delay instead of an undefined index
    nan.setDelayTime(std::nanf(""));
    EXPECT_EQ(nan.processSample(0.5f), 0.5f);
}

TEST(Delay, WholeSampleZeroDelayStillStores)
{
    kDelay line;
    line.setDelayTime(0.0f);
    EXPECT_EQ(line.processSample(0.75f), 0.75f);
    line.setDelayTime(seconds(3.0f));
    EXPECT_EQ(line.processSample(0.0f), 0.0f);
    EXPECT_EQ(line.processSample(0.0f), 0.0f);
    EXPECT_EQ(line.processSample(0.0f), 0.75f);
}

struct ImpulseCase
{
    float delay;
    int firstTap;
    float weights[4];
};

TEST(Delay, FractionalImpulseWeights)
{
    const ImpulseCase cases[] = {
        {10.25f, 8, {-5.0f / 128, 3.0f / 128, 105.0f / 128, 25.0f / 128}},
        {10.75f, 9, {-3.0f / 128, 29.0f / 128, 111.0f / 128, -9.0f / 128}},
        // Below 2.5 samples the newest tap is the slot about to be written:
        // read before the write, it holds the oldest sample, not the input.
        {2.25f, 0, {0.0f, 3.0f / 128, 105.0f / 128, 25.0f / 128}},
        // Whole-sample delays (t = 1) return the impulse exactly.
        {10.0f, 10, {1.0f, 0.0f, 0.0f, 0.0f}},
        {2473.0f, 2473, {1.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const ImpulseCase& c : cases)
    {
        SCOPED_TRACE(c.delay);
        kDelay4p line;
        line.setDelayTime(seconds(c.delay));
        const auto y = processAll(line, impulse(static_cast<std::size_t>(c.firstTap) + 40));
        for (std::size_t i = 0; i < y.size(); ++i)
        {
            const int k = static_cast<int>(i) - c.firstTap;
            const float expected = k >= 0 && k < 4 ? c.weights[k] : 0.0f;
            ASSERT_EQ(y[i], expected) << "sample " << i;
        }
    }
}

TEST(Delay, FractionalZeroDelayHoldsTheLineStill)
{
    auto run = [](bool withPause)
    {
        kDelay4p line;
        line.setDelayTime(seconds(10.0f));
        std::vector<float> out;
        out.push_back(line.processSample(1.0f));
        for (int i = 0; i < 4; ++i)
            out.push_back(line.processSample(0.0f));
        if (withPause)
        {
            line.setDelayTime(0.0f);
            for (float x : {0.3f, -0.2f, 0.9f})
                EXPECT_EQ(line.processSample(x), x);
            line.setDelayTime(seconds(10.0f));
        }
        for (int i = 0; i < 10; ++i)
            out.push_back(line.processSample(0.0f));
        return out;
    };
    // Nothing written, no advance: the impulse keeps its place.
    EXPECT_EQ(run(true), run(false));
}

TEST(Delay, FractionalNewestTapWrapsToSlotZero)
{
    // At s = 0.5 (n = 0, t = 0.5) the newest tap is slot writeIndex + 1. An
    // impulse written into slot 0 (the line's 960000th sample) is read from
    // there, with weight -1/16, when writeIndex next stands at the last slot.
    kDelay4p line;
    line.setDelayTime(seconds(0.5f));
    const int length = kDelay4p::kLength;
    for (int i = 1; i < length; ++i)
        line.processSample(0.0f);
    line.processSample(1.0f);
    for (int i = 1; i < length - 1; ++i)
        line.processSample(0.0f);
    EXPECT_EQ(line.processSample(0.0f), -0.0625f);
}

TEST(Delay, FractionalOutOfRangeTimes)
{
    // A negative time reads the oldest slot (n = 0, t = 0), zero in a new line.
    kDelay4p negative;
    negative.setDelayTime(-1.0f);
    EXPECT_EQ(negative.processSample(1.0f), 0.0f);
    // Huge and NaN times stay inside the buffer.
    kDelay4p huge;
    huge.setDelayTime(1e30f);
    EXPECT_EQ(huge.processSample(1.0f), 0.0f);
    kDelay4p nan;
    nan.setDelayTime(std::nanf(""));
    EXPECT_EQ(nan.processSample(1.0f), 0.0f);
}

// A change of the delay time or of the line's own rate, made between two
// samples of a running line, applies from the next sample on: the line must
// not keep using a length converted from the old values.
struct RetimeCase
{
    const char* what;
    float rate;     // the line's rate from sample 0
    float delay;    // samples at 44100 Hz, from sample 0; whole in float
    float newRate;  // set before sample 10; 0 keeps the rate
    float newDelay; // set before sample 10; 0 keeps the time
    float restRate; // set before sample restAt, after the above; 0 keeps the rate
    int restAt;
    int impulseOut; // the one sample that holds the impulse
};

template <class Line>
void expectRetimedImpulse(const RetimeCase& c)
{
    Line line;
    line.setSampleRate(c.rate);
    line.setDelayTime(seconds(c.delay));
    for (int i = 0; i < 100; ++i)
    {
        if (i == 10 && c.newRate != 0.0f)
            line.setSampleRate(c.newRate);
        if (i == 10 && c.newDelay != 0.0f)
            line.setDelayTime(seconds(c.newDelay));
        if (i == c.restAt && c.restRate != 0.0f)
            line.setSampleRate(c.restRate);
        const float y = line.processSample(i == 0 ? 1.0f : 0.0f);
        ASSERT_EQ(y, i == c.impulseOut ? 1.0f : 0.0f) << "sample " << i;
    }
}

TEST(Delay, NewTimeOrRateAppliesAtTheNextSample)
{
    const RetimeCase cases[] = {
        {"rate doubled", 44100.0f, 30.0f, 88200.0f, 0.0f, 0.0f, 0, 60},
        {"rate halved", 88200.0f, 30.0f, 44100.0f, 0.0f, 0.0f, 0, 30},
        {"time moved", 44100.0f, 30.0f, 0.0f, 50.0f, 0.0f, 0, 50},
        {"both moved", 44100.0f, 30.0f, 88200.0f, 20.0f, 0.0f, 0, 40},
        {"rate back after one sample", 44100.0f, 30.0f, 88200.0f, 0.0f, 44100.0f, 11, 30},
        // The time is set while the other rate stands, and the rate goes back
        // before any sample runs at it.
        {"time set between two rates", 44100.0f, 30.0f, 88200.0f, 25.0f, 44100.0f, 10, 25},
        // The impulse is due at the very sample of the change.
        {"time moved onto the impulse", 44100.0f, 30.0f, 0.0f, 10.0f, 0.0f, 0, 10},
        {"rate moved onto the impulse", 44100.0f, 20.0f, 22050.0f, 0.0f, 0.0f, 0, 10},
    };
    for (const RetimeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        expectRetimedImpulse<kDelay>(c);
        expectRetimedImpulse<kDelay4p>(c);
    }
}

TEST(Delay, CombFeedsBackOneSampleLater)
{
    kComb comb;
    comb.setDelayTime(seconds(5.0f));
    // feedback starts at 0: a plain delay.
    const auto plain = processAll(comb, impulse(12));
    EXPECT_EQ(firstNonZero(plain), 5);
    EXPECT_EQ(plain[5], 1.0f);
    EXPECT_EQ(plain[11], 1e-13f); // the fed-back offset, delayed

    kComb ringing;
    ringing.setDelayTime(seconds(5.0f));
    ringing.setFeedback(0.5f);
    const auto y = processAll(ringing, impulse(30));
    // y[n] = x[n - 5] + 0.5 y[n - 6], plus the 1e-13 offsets.
    EXPECT_EQ(y[5], 1.0f);
    EXPECT_NEAR(y[11], 0.5f, 1e-12f);
    EXPECT_NEAR(y[17], 0.25f, 1e-12f);
    EXPECT_NEAR(y[23], 0.125f, 1e-12f);
    EXPECT_LT(std::fabs(y[12]), 1e-12f);
}

// Runs an impulse through a block, optionally with a bypassed stretch of
// noise in the middle, and returns what follows it.
template <class Block>
std::vector<float> runAroundBypass(Block& block, bool withBypass)
{
    std::vector<float> out;
    out.push_back(block.processSample(1.0f));
    for (int i = 0; i < 3; ++i)
        out.push_back(block.processSample(0.0f));
    if (withBypass)
    {
        block.setBypass(true);
        Noise noise;
        for (int i = 0; i < 50; ++i)
        {
            const float x = noise.next();
            EXPECT_EQ(block.processSample(x), x);
        }
        block.setBypass(false);
    }
    for (int i = 0; i < 60; ++i)
        out.push_back(block.processSample(0.0f));
    return out;
}

template <class Block>
void expectBypassFreezes(float delaySamples, void (*extra)(Block&))
{
    Block a;
    Block b;
    for (Block* block : {&a, &b})
    {
        block->setDelayTime(seconds(delaySamples));
        extra(*block);
    }
    EXPECT_EQ(runAroundBypass(a, true), runAroundBypass(b, false));
}

TEST(Delay, BypassFreezesEveryLine)
{
    expectBypassFreezes<kDelay>(20.0f, [](kDelay&) {});
    expectBypassFreezes<kDelay4p>(20.4f, [](kDelay4p&) {});
    expectBypassFreezes<kComb>(9.0f, [](kComb& c) { c.setFeedback(0.7f); });
}

TEST(Delay, FramesPassUntouched)
{
    kDelay whole;
    kDelay4p fractional;
    kComb comb;
    for (kEffect* block : std::initializer_list<kEffect*>{&whole, &fractional, &comb})
    {
        float frame[2] = {0.5f, -0.25f};
        EXPECT_EQ(block->processFrame(frame, 2), frame);
        EXPECT_EQ(frame[0], 0.5f);
        EXPECT_EQ(frame[1], -0.25f);
    }
    // No state moved: the default delay still lands at 22050.
    EXPECT_EQ(firstNonZero(processAll(whole, impulse(22100))), 22050);
}
} // namespace
