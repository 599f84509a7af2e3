#include "engine/Reverb.h"

#include "engine/EarlyReflections.h"
#include "engine/LateReverb.h"
#include "engine/PreDelay.h"
#include "engine/Shelf.h"
#include "engine/SignalFunctions.h"

#include "TestSupport.h"

#include <memory>

namespace
{
struct Settings
{
    float earlySize = 24.0f;
    float lateSize = 12.0f;
    float diffusion = 0.5f;
    float decay = 30.0f;
    float listener = 0.5f;
};

// What the processor does before every block.
void apply(kReverb& r, const Settings& s)
{
    r.setEarlySize(s.earlySize);
    r.setLateSize(s.lateSize);
    r.setDiffusion(s.diffusion);
    r.setDecay(s.decay);
    r.setListener(s.listener);
}

std::unique_ptr<kReverb> makeReverb(const Settings& s = {})
{
    auto r = std::make_unique<kReverb>();
    apply(*r, s);
    return r;
}

using Stereo = std::vector<float>; // interleaved left, right

Stereo run(kReverb& r, const Stereo& in)
{
    Stereo out(in);
    for (std::size_t i = 0; i < out.size(); i += 2)
    {
        float* frame = &out[i];
        EXPECT_EQ(r.processFrame(frame, 2), frame);
    }
    return out;
}

Stereo noise(std::size_t frames)
{
    Noise n;
    Stereo x(frames * 2);
    for (float& v : x)
        v = n.next();
    return x;
}

Stereo stereoImpulse(std::size_t frames)
{
    Stereo x(frames * 2, 0.0f);
    x[0] = 1.0f;
    x[1] = 1.0f;
    return x;
}

TEST(EffectBase, PassesThrough)
{
    kEffect base;
    EXPECT_EQ(base.processSample(-0.3f), -0.3f);
    EXPECT_TRUE(std::isnan(base.processSample(std::nanf(""))));
    float frame[2] = {0.25f, -0.5f};
    EXPECT_EQ(base.processFrame(frame, 2), frame);
    EXPECT_EQ(frame[0], 0.25f);
    EXPECT_EQ(frame[1], -0.5f);
    EXPECT_FALSE(base.isBypassed());
    EXPECT_EQ(base.getSampleRate(), 44100.0f);
}

TEST(Reverb, DefaultsReachTheBlocks)
{
    auto r = makeReverb();
    const kEarlyReflection& early = r->getEarly();
    EXPECT_EQ(early.getLeft().getSize(), 26.0f);
    EXPECT_EQ(early.getRight().getSize(), 22.0f);
    const kLateReflection& late = r->getLate();
    EXPECT_EQ(late.getLeft().getSize(), 10.5f);
    EXPECT_EQ(late.getRight().getSize(), 13.5f);
    EXPECT_EQ(late.getLeft().getDiffuser(0).getCoefficient(), 0.5f);
    EXPECT_EQ(early.getRight().getDiffuser(2).getCoefficient(), 0.5f);
    EXPECT_EQ(r->getListener(), 0.5f);

    run(*r, Stereo(102, 0.0f)); // the tanks' first update takes the decay
    expectShown(late.getLeft().getLoopGain(), 0.1310, 4);
    expectShown(late.getRight().getLoopGain(), 0.1810, 4);
    expectShown(late.getLeft().getLoopTime(), 0.06668, 4);
    expectShown(late.getRight().getLoopTime(), 0.056071, 5);
}

TEST(Reverb, UncalledSettersReachTheBlocks)
{
    kReverb r;
    r.setHighShelfFrequency(0.5f); // note 63.5
    r.setLowShelfFrequency(0.25f); // note 31.75
    const float high = noteToHz(63.5f);
    const float low = noteToHz(31.75f);
    EXPECT_EQ(r.getEarly().getLeft().getShelf().getHighShelf().getFrequency(), high);
    EXPECT_EQ(r.getLate().getRight().getShelf().getHighShelf().getFrequency(), high);
    EXPECT_EQ(r.getEarly().getRight().getDiffuser(1).getShelf().getLowShelf().getFrequency(), low);
    EXPECT_EQ(r.getLate().getLeft().getDiffuser(0).getShelf().getLowShelf().getFrequency(), low);

    // A pre-delay of 0.25 * 0.1 s: the left line glides toward 0.025 * 1.32 s.
    r.setPreDelay(0.1f);
    run(r, Stereo(2 * 100000, 0.0f));
    // The glide stalls short of the target by about 6e-6 s (its step falls
    // below half a float ulp of the state).
    EXPECT_NEAR(r.getPreDelay().getLeft().getDelayTime(), 0.025f * 1.32f, 1e-5f);
}

TEST(Reverb, ImpulseResponseDecaysToSilenceLevel)
{
    auto r = makeReverb();
    const std::size_t window = 4410; // 0.1 s
    const Stereo y = run(*r, stereoImpulse(40 * window));
    for (float v : y)
    {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_NE(std::fpclassify(v), FP_SUBNORMAL);
    }
    EXPECT_GT(std::fabs(y[2 * 5000]), 1e-4f); // there is a tail
    // Its energy falls in every 0.1 s over the first 2 s, by then nine orders
    // of magnitude, until it meets the floor of the anti-denormal offsets.
    double previous = 1e300;
    for (std::size_t w = 0; w < 20; ++w)
    {
        double energy = 0.0;
        for (std::size_t i = w * window * 2; i < (w + 1) * window * 2; ++i)
            energy += double(y[i]) * y[i];
        EXPECT_LT(energy, previous) << "window " << w;
        previous = energy;
    }
    EXPECT_LT(previous, 1e-9);
    for (std::size_t i = y.size() - 2 * window; i < y.size(); ++i)
        EXPECT_LT(std::fabs(y[i]), 1e-8f);
}

TEST(Reverb, LongestSettingsStayStable)
{
    // The processor's far corner: smallest size notes (longest delays),
    // decay exponent 60 (153 s), full diffusion.
    auto r = makeReverb({-12.0f, -24.0f, 1.0f, 60.0f, 1.0f});
    const std::size_t twoSeconds = 2 * 44100;
    const Stereo y = run(*r, stereoImpulse(6 * twoSeconds));
    for (float v : y)
        ASSERT_TRUE(std::isfinite(v));
    auto energy = [&y](std::size_t from, std::size_t to)
    {
        double e = 0.0;
        for (std::size_t i = from; i < to; ++i)
            e += double(y[i]) * y[i];
        return e;
    };
    const std::size_t end = y.size();
    // Seconds 10 to 12 hold well under a tenth of the first two.
    EXPECT_LT(energy(end - 2 * twoSeconds, end), 0.1 * energy(0, 2 * twoSeconds));
}

TEST(Reverb, SilenceGivesSilenceLevel)
{
    auto r = makeReverb();
    for (float y : run(*r, Stereo(2 * 44100, 0.0f)))
    {
        ASSERT_LT(std::fabs(y), 1e-8f);
        ASSERT_NE(std::fpclassify(y), FP_SUBNORMAL);
    }
}

TEST(Reverb, BypassFreezesAndResumesTheTail)
{
    auto a = makeReverb();
    auto b = makeReverb();
    const Stereo start = noise(5000);
    EXPECT_EQ(run(*a, start), run(*b, start));

    a->setBypass(true);
    const Stereo pause = noise(3000);
    EXPECT_EQ(run(*a, pause), pause);
    a->setBypass(false);

    const Stereo tail(2 * 30000, 0.0f);
    EXPECT_EQ(run(*a, tail), run(*b, tail));
}

TEST(Reverb, SampleRateChangesNothing)
{
    auto a = makeReverb();
    auto b = makeReverb();
    a->setSampleRate(48000.0f);
    EXPECT_EQ(a->getSampleRate(), 48000.0f);
    EXPECT_EQ(a->getEarly().getSampleRate(), 44100.0f);
    EXPECT_EQ(a->getLate().getLeft().getSampleRate(), 44100.0f);
    const Stereo x = noise(20000);
    EXPECT_EQ(run(*a, x), run(*b, x));
}

TEST(Reverb, ChannelCountIsNotRead)
{
    auto a = makeReverb();
    auto b = makeReverb();
    const Stereo x = noise(3000);
    for (std::size_t i = 0; i < x.size(); i += 2)
    {
        float two[2] = {x[i], x[i + 1]};
        float odd[3] = {x[i], x[i + 1], 123.0f};
        a->processFrame(two, 2);
        b->processFrame(odd, i % 4 == 0 ? 1 : 8);
        ASSERT_EQ(odd[0], two[0]);
        ASSERT_EQ(odd[1], two[1]);
        ASSERT_EQ(odd[2], 123.0f);
    }
}

TEST(Reverb, MonoProcessingPassesThrough)
{
    auto r = makeReverb();
    EXPECT_EQ(r->processSample(0.7f), 0.7f);
    auto fresh = makeReverb();
    const Stereo x = stereoImpulse(2000);
    EXPECT_EQ(run(*r, x), run(*fresh, x));
}

TEST(Reverb, ListenerWeighsEarlyAgainstLate)
{
    // Listener 0 hears the early reflections only: the late size is moot.
    Settings early;
    early.listener = 0.0f;
    Settings otherLate = early;
    otherLate.lateSize = 30.0f;
    const Stereo x = noise(6000);
    auto a = makeReverb(early);
    auto b = makeReverb(otherLate);
    const Stereo earlyOnly = run(*a, x);
    EXPECT_EQ(earlyOnly, run(*b, x));

    // With the late block passing through (size 48), listener 1 hears the
    // early sound as well, and listener 0.5 weighs both copies by 0.75.
    Settings passLate = early;
    passLate.lateSize = 48.0f;
    auto c = makeReverb(passLate);
    const Stereo reference = run(*c, x);
    passLate.listener = 1.0f;
    auto d = makeReverb(passLate);
    EXPECT_EQ(run(*d, x), reference);
    passLate.listener = 0.5f;
    auto e = makeReverb(passLate);
    const Stereo both = run(*e, x);
    for (std::size_t i = 0; i < x.size(); ++i)
        // The output shelves are linear but for their 1e-12 and 1e-10 offsets.
        ASSERT_NEAR(both[i], 1.5f * reference[i], 1e-5f) << i;

    // Listener 1 with a running late block differs from the early sound.
    Settings late;
    late.listener = 1.0f;
    auto f = makeReverb(late);
    EXPECT_NE(run(*f, x), earlyOnly);
}

TEST(Reverb, ChainWithEarlyAndLateSwitchedOff)
{
    // Early size 60 and late size 48 leave the pre-delay and the output
    // shelves: rebuilt here from their fixed settings.
    Settings off;
    off.earlySize = 60.0f;
    off.lateSize = 48.0f;
    off.listener = 0.0f;
    auto r = makeReverb(off);

    kPreDelay preDelay;
    preDelay.setTime(0.006f);
    preDelay.setSpread(-0.32f);
    kShelf shelves[2];
    for (kShelf& s : shelves)
    {
        s.setHighShelfFrequency(noteToHz(102.0f));
        s.setHighShelfGain(-2.0f);
        s.setLowShelfFrequency(noteToHz(58.0f));
        s.setLowShelfGain(-5.5f);
    }
    const Stereo x = noise(30000);
    const Stereo y = run(*r, x);
    for (std::size_t i = 0; i < x.size(); i += 2)
    {
        float frame[2] = {x[i], x[i + 1]};
        preDelay.processFrame(frame, 2);
        ASSERT_EQ(y[i], shelves[0].processSample(frame[0])) << i;
        ASSERT_EQ(y[i + 1], shelves[1].processSample(frame[1])) << i;
    }
}
} // namespace
