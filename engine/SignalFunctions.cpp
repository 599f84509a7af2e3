/*
 * Computes pitch and decay powers, polynomial approximations, mixes, pans and phase waves. Most
 * functions stand alone, but noteToPeriod builds on noteToHz and both balances on balanceOffset.
 * The waves expect a phase in cycles between -0.5 and 0.5, the range that fracToNearest and
 * advancePhaseRound return.
 */
#include "engine/SignalFunctions.h"

#include <bit>

namespace
{
// Widening is exact, so rounding happens only at the cast back to float.
double widen(float x) noexcept
{
    return static_cast<double>(x);
}
} // namespace

// Note 69 gives about 440 Hz.
float noteToHz(float note) noexcept
{
    return static_cast<float>(std::pow(widen(kSemitone), widen(note)) * kNoteZeroHz);
}

float noteToPeriod(float note) noexcept
{
    return 1.0f / noteToHz(note);
}

float decayPow(float x) noexcept
{
    return static_cast<float>(std::pow(widen(kDecayBase), widen(x)));
}

// Clearing the sign bit needs no branch and also turns -0 into +0.
float fastAbs(float x) noexcept
{
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) & 0x7fffffffu);
}

// 0.122288 is about 1 / 8.17742 and 17.3132159 about 1 / ln 1.05946, so 440 Hz gives about 69. A
// frequency of 0 gives minus infinity, a negative one NaN.
float hzToNote(float freq) noexcept
{
    return static_cast<float>(std::log(widen(freq) * 0.122288) * 17.3132159);
}

float storeIf(float value, bool flag, float* p) noexcept
{
    if (flag)
        *p = value;
    return *p;
}

float unitDelay(float x, float* state) noexcept
{
    const float out = *state;
    *state = x + 1e-13f;
    return out;
}

// The coefficients lie close to the Taylor values -1/2, 1/24, -1/720 and 1/40320. x is not
// wrapped, so the error grows quickly once |x| is large.
float cosApprox(float x) noexcept
{
    // Horner's scheme from the innermost bracket: that one wholly in double,
    // each further one multiplying in float and adding in double.
    const float s = x * x;
    float t = static_cast<float>(2.47609e-5 + widen(s) * -2.605e-7);
    t = static_cast<float>(widen(s * t) + -0.00138884);
    t = static_cast<float>(widen(s * t) + 0.0416666);
    t = static_cast<float>(widen(s * t) + -0.499923);
    return s * t + 1.0f;
}

// An octave, n = 12, gives about 1.99993 rather than 2.
float semitoneRatio(float n) noexcept
{
    return static_cast<float>(std::pow(widen(kSemitone), widen(n)));
}

float linearMix(float a, float b, float c) noexcept
{
    return static_cast<float>(widen(a) * (1.0 - widen(c))) + c * b;
}

float clampOffsetMax(float a, float b, float c, float hi) noexcept
{
    return clampBetween(0.0f, hi, c * b + a);
}

float clampOffset(float a, float b, float c, float hi, float lo) noexcept
{
    return clampBetween(lo, hi, c * b + a);
}

float randomRange(float lo, float hi, std::int32_t* seed) noexcept
{
    // Unsigned arithmetic gives the 32-bit wrap-around without overflow.
    const std::uint32_t next = static_cast<std::uint32_t>(*seed) * 1103515245u + 12345u;
    *seed = static_cast<std::int32_t>(next);
    // The seed is read as signed, so the scaled value spans about -1 to 1: lo = 2 and hi = 5 give
    // results from about -1 to 5.
    const float s = static_cast<float>(*seed);
    return static_cast<float>((widen(hi) - widen(lo)) * widen(s) * 4.6567e-10 + widen(lo));
}

void storeTo(float value, float* p) noexcept
{
    *p = value;
}

float maxOf(float a, float b) noexcept
{
    // b is returned whenever the comparison fails, so a NaN in a yields b, and a NaN in b is
    // passed on.
    return a > b ? a : b;
}

float exchange(float value, float* p) noexcept
{
    const float old = *p;
    *p = value;
    return old;
}

void panMono(float x, float* out, float pos) noexcept
{
    out[0] = static_cast<float>(widen(x) * (1.0 - widen(pos)));
    out[1] = x * pos;
}

namespace
{
// Maps 0 to 1 onto -1 to 1, with the centre 0.5 at exactly 0.
float balanceOffset(float balance) noexcept
{
    return static_cast<float>(2.0 * widen(balance) - 1.0);
}
} // namespace

void stereoBalanceCross(const float* in, float* out, float balance) noexcept
{
    // Both inputs are read first so that in and out may be the same frame.
    const float l = in[0];
    const float r = in[1];
    const float u = balanceOffset(balance);
    // Balance 0.75 gives u = 0.5: half of l stays and the other half is added to r. The centre
    // takes the else branch, where u = 0 leaves both unchanged.
    if (u > 0.0f)
    {
        out[0] = static_cast<float>(widen(l) * (1.0 - widen(u)));
        out[1] = u * l + r;
    }
    else
    {
        out[0] = l - u * r;
        out[1] = static_cast<float>(widen(r) * (widen(u) + 1.0));
    }
}

float* stereoBalance(float* frame, float balance) noexcept
{
    const float u = balanceOffset(balance);
    if (u < 0.0f)
        frame[1] = static_cast<float>(widen(frame[1]) * (1.0 + widen(u)));
    else if (u > 0.0f)
        frame[0] = static_cast<float>(widen(frame[0]) * (1.0 - widen(u)));
    return frame;
}

float fracToNearest(float x) noexcept
{
    return x - std::roundf(x);
}

// The three segments meet at +-0.25; a phase of 0.3 gives 4 * 0.2 = 0.8.
float triangleFromPhase(float x) noexcept
{
    if (x > 0.25f)
        return 4.0f * (0.5f - x);
    if (x >= -0.25f)
        return 4.0f * x;
    return 4.0f * (-0.5f - x);
}

float cosFromPhase(float x) noexcept
{
    // cos(2 pi x) equals sin(2 pi a) for this a, so an odd polynomial in a is enough: x = 0 gives
    // a = 0.25 and about 1.
    const float a = 0.25f - std::fabs(x);
    const float a2 = a * a;
    const float a3 = a * a2;
    const float a5 = a2 * a3;
    return static_cast<float>(6.25488 * widen(a)) +
           (static_cast<float>(81.2377 * widen(a5)) + static_cast<float>(-41.1555 * widen(a3)));
}

float triangleCos(float x) noexcept
{
    return static_cast<float>(1.0 - 4.0 * std::fabs(widen(x)));
}

float advancePhaseRound(float rate, float sampleRate, float* phase, float* increment) noexcept
{
    const float inc = static_cast<float>(widen(rate) / widen(sampleRate));
    *increment = inc;
    const float p = inc + *phase;
    // Rounding removes any number of whole cycles, so the increment needs no limit: 0.625 from
    // phase 0 wraps to -0.375.
    const float f = p - std::roundf(p);
    *phase = f + 1e-13f;
    return f;
}
