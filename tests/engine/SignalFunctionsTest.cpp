/*
 * Pins the numeric behaviour of the signal helpers, from pitch and filter maths to clamps, phases
 * and panning. Most checks use exact float equality, so a change in rounding or in the order of
 * operations fails even when the result still looks right; the tolerant ones cover approximations
 * and values known to a few printed digits. Helpers with memory take it through pointers, so those
 * tests set the state, call, and then look at both the return value and what was stored. Within
 * such a test the calls build on each other and cannot be reordered freely.
 */
#include "engine/SignalFunctions.h"

#include "TestSupport.h"

#include <cstdint>
#include <limits>

namespace
{
// Fed to the clamps and the phase step to fix where NaN ends up: clampFreq gives its upper bound,
// clamp01Offset gives 0, and advancePhase does not move.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row of the table below; the text is printed on failure, since the loop hides which call
// produced the value.
struct Case
{
    const char* what;
    float actual;
    float expected;
};

// Worked values that fix the rounding, compared bit for bit.
TEST(SignalFunctions, WorkedValuesAreExact)
{
    // Each smoother takes one step from 0 towards 1. With a time of 0 the step still stops at
    // 0.693147 instead of reaching the target.
    float glide = 0.0f;
    smoothToward(1.0f, 0.05f, kRate, &glide);
    float instant = 0.0f;
    smoothToward(1.0f, 0.0f, kRate, &instant);

    // Some rows show the shape of a curve. In listenerMix the gains are not linear: equal inputs
    // of 1 give 1.5 at the centre, and a quarter of the way the first input keeps 1 - 0.25 * 0.25
    // = 0.9375. The hermite4 bump gives 9/16, more than the 0.5 of a straight line.
    const Case cases[] = {
        {"noteToHz(0)", noteToHz(0.0f), 8.1774197f},
        {"noteToHz(60)", noteToHz(60.0f), 261.63223f},
        {"noteToHz(69)", noteToHz(69.0f), 439.99982f},
        {"noteToHz(97)", noteToHz(97.0f), 2217.2815f},
        {"noteToHz(36)", noteToHz(36.0f), 65.412582f},
        {"noteToHz(102)", noteToHz(102.0f), 2959.6729f},
        {"noteToHz(58)", noteToHz(58.0f), 233.08917f},
        {"noteToPeriod(34)", noteToPeriod(34.0f), 0.01715963f},
        {"noteToPeriod(22)", noteToPeriod(22.0f), 0.03431807f},
        {"decayPow(0)", decayPow(0.0f), 1.0f},
        {"decayPow(30)", decayPow(30.0f), 391.67874f},
        {"decayPow(60)", decayPow(60.0f), 153412.23f},
        {"decayPow(-144)", decayPow(-144.0f), 3.5804365e-13f},
        {"clampFreq above", clampFreq(30000.0f, kRate), 20752.941f},
        {"clampFreq below", clampFreq(1.0f, kRate), 1.7944336f},
        {"clampFreq inside", clampFreq(1000.0f, kRate), 1000.0f},
        {"clampFreq NaN", clampFreq(kNaN, kRate), 20752.941f},
        {"prewarp(1000)", prewarp(1000.0f, kRate), 0.07135862f},
        {"prewarp(top corner)", prewarp(20752.941f, kRate), 3.4971337f},
        {"smoothToward 0.05 s", glide, 3.1435239e-4f},
        {"smoothToward 0 s", instant, 0.693147f},
        {"hermite4 t=0", hermite4(0.0f, 1.0f, 2.0f, 3.0f, 4.0f), 2.0f},
        {"hermite4 t=1", hermite4(1.0f, 1.0f, 2.0f, 3.0f, 4.0f), 3.0f},
        {"hermite4 ramp", hermite4(0.5f, 1.0f, 2.0f, 3.0f, 4.0f), 2.5f},
        {"hermite4 bump", hermite4(0.5f, 0.0f, 1.0f, 0.0f, 0.0f), 0.5625f},
        // Halving a difference this small is not exact in float: the step
        // that is computed in double must still round as in double.
        {"hermite4 tiny samples", hermite4(0.5f, 0x1.2p-145f, 0.0f, 0.0f, 0x1p-149f), -0x1p-148f},
        {"listenerMix centre", listenerMix(1.0f, 1.0f, 0.5f), 1.5f},
        {"listenerMix 0", listenerMix(0.3f, 0.7f, 0.0f), 0.3f},
        {"listenerMix 1", listenerMix(0.3f, 0.7f, 1.0f), 0.7f},
        {"listenerMix quarter", listenerMix(1.0f, 0.0f, 0.25f), 0.9375f},
        {"clamp01Offset inside", clamp01Offset(0.5f, 0.1f, 0.0f), 0.5f},
        {"clamp01Offset below", clamp01Offset(0.1f, -0.2f, 1.0f), 0.0f},
        {"clamp01Offset above", clamp01Offset(0.9f, 0.3f, 1.0f), 1.0f},
        {"clamp01Offset NaN", clamp01Offset(kNaN, 0.0f, 0.0f), 0.0f},
        {"wrapHalf(0.5)", wrapHalf(0.5f), 0.5f},
        {"wrapHalf(0.625)", wrapHalf(0.625f), -0.375f},
        {"parabolicSine(0.25)", parabolicSine(0.25f), 1.0f},
        {"parabolicSine(-0.25)", parabolicSine(-0.25f), -1.0f},
        {"parabolicSine(0.125)", parabolicSine(0.125f), 0.75f},
        {"parabolicSine(0.5)", parabolicSine(0.5f), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(SignalFunctions, PeriodsPrintedToSevenDigits)
{
    // The exponent of 0.02161953 is -2, so seven digits allow an error of 0.5 * 10^-8.
    expectShown(noteToPeriod(30.0f), 0.02161953, 7);
    expectShown(noteToPeriod(26.0f), 0.02723859, 7);
    // In samples at the engine rate.
    expectShown(noteToPeriod(34.0f) * kRate, 756.74, 5);
    expectShown(noteToPeriod(30.0f) * kRate, 953.42, 5);
    // Above 1000 one more digit is needed to keep the same tolerance: 953.42 with 5 digits and
    // 1201.22 with 6 both allow 0.005.
    expectShown(noteToPeriod(26.0f) * kRate, 1201.22, 6);
    expectShown(noteToPeriod(22.0f) * kRate, 1513.43, 6);
}

TEST(SignalFunctions, FirstOrderStepStoresItsInputAndOutput)
{
    float y1 = 3.0f;
    float x1 = 4.0f;
    // Zero coefficients force the output to 0, yet the input 2.5 must still be stored for the next
    // step, which then yields 2 + 0.625 = 2.625.
    EXPECT_EQ(firstOrderStep(2.5f, 0.0f, 0.0f, 0.0f, &y1, &x1), 0.0f);
    EXPECT_EQ(x1, 2.5f);
    EXPECT_EQ(y1, 0.0f);
    // The stored values, not the new ones, feed the recursion.
    EXPECT_EQ(firstOrderStep(1.0f, 0.5f, 2.0f, 0.25f, &y1, &x1), 2.0f + 0.25f * 2.5f);
}

TEST(SignalFunctions, AdvancePhaseStepsAtMostHalfACycleForward)
{
    float phase = 0.0f;
    // 30000 / 44100 is about 0.68 of a cycle, which is limited to 0.5. The end point 0.5 itself is
    // not wrapped to -0.5.
    EXPECT_EQ(advancePhase(30000.0f, kRate, &phase), 0.5f);
    phase = 0.25f;
    // A negative frequency and NaN both count as a step of 0, so the phase stays at 0.25 through
    // both calls.
    EXPECT_EQ(advancePhase(-100.0f, kRate, &phase), 0.25f);
    EXPECT_EQ(advancePhase(kNaN, kRate, &phase), 0.25f);
    phase = 0.375f;
    // 0.375 + 0.25 = 0.625 passes half a cycle and wraps to -0.375, which is both returned and
    // stored.
    EXPECT_EQ(advancePhase(0.25f * kRate, kRate, &phase), -0.375f);
    EXPECT_EQ(phase, -0.375f);
}

// Inputs where evaluating the double steps in float gives other bits; the
// expected values were computed independently with one rounding per step.
TEST(SignalFunctions, DoubleStepsRoundOnce)
{
    EXPECT_EQ(listenerMix(-0x1.c50cc8p-3f, -0x1.2dd4d8p-2f, 0x1.35bb34p-6f), -0x1.db7f04p-3f);
    EXPECT_EQ(parabolicSine(0x1.f21c12p-3f), 0x1.ff9f88p-1f);
    EXPECT_EQ(prewarp(0x1.ee052cp+11f, kRate), 0x1.2828e2p-2f);
    // The frequency is rounded to float before the division.
    EXPECT_EQ(noteToPeriod(13.5f), 0x1.cb565cp-5f);
    // The power of the widened float 1.05946, not of 2^(1/12), in double.
    EXPECT_EQ(semitoneRatio(12.0f), float(std::pow(double(1.05946f), 12.0)));
    // The constant is slightly below the true semitone, so twelve steps fall just short of an
    // octave.
    EXPECT_NE(semitoneRatio(12.0f), 2.0f);
}

TEST(SignalFunctions, UnusedKitValues)
{
    std::int32_t seed = 1;
    const float r = randomRange(-2.0f, 2.0f, &seed);
    EXPECT_EQ(seed, 1103527590); // 1 * 1103515245 + 12345
    // The range width 4 scales the new seed, not the old one: 1103527590 * 4.6567e-10 is about
    // 0.514, giving roughly 0.056.
    EXPECT_EQ(r, float(4.0 * double(float(1103527590)) * 4.6567e-10 + -2.0));
    seed = 0x7fffffff; // wraps around instead of overflowing
    randomRange(0.0f, 1.0f, &seed);
    // The expected value is computed unsigned, where wrapping is defined; the same product in
    // signed arithmetic would overflow.
    EXPECT_EQ(seed, static_cast<std::int32_t>(0x7fffffffu * 1103515245u + 12345u));

    float state = 5.0f;
    // The return value is the state after the conditional store, so a false condition returns the
    // old 5.
    EXPECT_EQ(storeIf(1.0f, false, &state), 5.0f);
    EXPECT_EQ(storeIf(1.0f, true, &state), 1.0f);
    EXPECT_EQ(unitDelay(2.0f, &state), 1.0f);
    // The added 1e-13 is far below the float spacing near 2, so this sum rounds back to 2; it
    // matters for states close to zero.
    EXPECT_EQ(state, 2.0f + 1e-13f);
    EXPECT_EQ(exchange(7.0f, &state), 2.0f + 1e-13f);
    storeTo(9.0f, &state);
    EXPECT_EQ(state, 9.0f);

    // Comparing with 0 would not do, because -0.0 equals 0.0; the sign bit tells them apart.
    EXPECT_EQ(std::signbit(fastAbs(-0.0f)), false);
    EXPECT_EQ(fastAbs(-3.5f), 3.5f);
    EXPECT_NEAR(hzToNote(noteToHz(69.0f)), 69.0f, 1e-3f); // an approximate inverse
    EXPECT_EQ(cosApprox(0.0f), 1.0f);
    EXPECT_NEAR(cosApprox(1.0471976f), 0.5f, 1e-4f); // cos(pi / 3), within the polynomial's error
    EXPECT_NEAR(tanApprox(0.1f), std::tan(0.1f), 1e-7f);
    EXPECT_EQ(linearMix(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_EQ(maxOf(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(maxOf(kNaN, 2.0f), 2.0f);

    // 0.5 + 1 * 1 = 1.5 is cut to the maximum 1.2. NaN falls to 0, not to the maximum.
    EXPECT_EQ(clampOffsetMax(0.5f, 1.0f, 1.0f, 1.2f), 1.2f);
    EXPECT_EQ(clampOffsetMax(kNaN, 1.0f, 1.0f, 1.2f), 0.0f);
    EXPECT_EQ(clampOffset(0.5f, 1.0f, 1.0f, 1.2f, 0.2f), 1.2f);
    EXPECT_EQ(clampOffset(-1.0f, 0.0f, 0.0f, 1.2f, 0.2f), 0.2f);
    // Crossed bounds: the lower one is tested first.
    EXPECT_EQ(clampBetween(0.6f, 0.4f, 0.5f), 0.6f);
    // 0.7 passes the lower bound 0.6 and is then cut to the upper bound 0.4.
    EXPECT_EQ(clampBetween(0.6f, 0.4f, 0.7f), 0.4f);

    float pan[2];
    panMono(2.0f, pan, 0.25f);
    // The gains are 0.75 and 0.25, so the two sides add up to the input.
    EXPECT_EQ(pan[0], 1.5f);
    EXPECT_EQ(pan[1], 0.5f);

    const float in[2] = {1.0f, 2.0f};
    float out[2];
    // The left side keeps half of its 1, and the half it loses is added to the right: 2 + 0.5 =
    // 2.5.
    stereoBalanceCross(in, out, 0.75f); // u = 0.5
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[1], 2.5f);
    stereoBalanceCross(in, out, 0.25f); // u = -0.5
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[1], 1.0f);
    float frame[2] = {1.0f, 2.0f};
    // Works in place and returns the same pointer. The attenuated side is not fed into the other
    // one, so the left stays at 1.
    EXPECT_EQ(stereoBalance(frame, 0.25f), frame);
    EXPECT_EQ(frame[0], 1.0f);
    EXPECT_EQ(frame[1], 1.0f);
    // Starts from the frame the previous call left, {1, 1}.
    stereoBalance(frame, 0.75f);
    EXPECT_EQ(frame[0], 0.5f);

    EXPECT_EQ(fracToNearest(2.5f), -0.5f); // halves round away from zero
    EXPECT_EQ(fracToNearest(-1.25f), -0.25f);
    EXPECT_EQ(triangleFromPhase(0.125f), 0.5f);
    EXPECT_EQ(triangleFromPhase(0.375f), 0.5f);
    EXPECT_EQ(triangleFromPhase(-0.375f), -0.5f);
    // The peaks get a wider tolerance than the zero crossing, as the approximation is less close
    // there.
    EXPECT_NEAR(cosFromPhase(0.0f), 1.0f, 1e-3f);
    EXPECT_NEAR(cosFromPhase(0.25f), 0.0f, 1e-6f);
    EXPECT_NEAR(cosFromPhase(0.5f), -1.0f, 1e-3f);
    EXPECT_EQ(triangleCos(0.5f), -1.0f);
    EXPECT_EQ(triangleCos(0.25f), 0.0f);

    float phase = 0.375f;
    float increment = 0.0f;
    EXPECT_EQ(advancePhaseRound(0.25f * kRate, kRate, &phase, &increment), -0.375f);
    EXPECT_EQ(increment, 0.25f);
    // As with unitDelay, 1e-13 disappears in the rounding at this magnitude.
    EXPECT_EQ(phase, -0.375f + 1e-13f);
}
} // namespace
