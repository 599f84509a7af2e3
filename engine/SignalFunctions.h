#pragma once

// The engine's kit of free functions on 32-bit floats. Each one fixes where
// it rounds: a cast to double marks a step computed in double and rounded to
// float once at its end; everything else is float arithmetic in the order
// written. The engine is built with -ffp-contract=off so that no multiply-add
// is fused and these rounding points hold in every translation unit.
//
// Functions with state take it through a pointer the calling block owns.

#include <cmath>
#include <cstdint>

// Constants in the type they are stored in. Some are deliberately not the
// textbook values (1.05946 is not 2^(1/12), 8.17742 is not 8.1758, 1.2202 is
// not 1.12202): the engine's sound is tuned on these.
inline constexpr float kSemitone = 1.05946f;
inline constexpr double kNoteZeroHz = 8.17742;
inline constexpr float kDecayBase = 1.2202f;
inline constexpr float kCornerMaxFactor = 8.0f / 17.0f;
inline constexpr float kCornerMinFactor = 1.0f / 24576.0f;
inline constexpr double kPrewarpPi = 3.14159;
inline constexpr double kTanTerm3 = 0.3333333;
inline constexpr double kTanTerm5 = 0.133333;
inline constexpr float kLn2 = 0.693147f;

// --- Functions the engine uses ---

// 8.17742 * 1.05946^note, power and product in double.
float noteToHz(float note) noexcept;
// 1 / noteToHz(note): the frequency is rounded to float before the division.
float noteToPeriod(float note) noexcept;
// 1.2202^x in double.
float decayPow(float x) noexcept;

// v clamped to [lo, hi]; a NaN v gives lo. The lower bound is tested first,
// which decides the result when the bounds cross.
inline float clampBetween(float lo, float hi, float v) noexcept
{
    if (lo > v || std::isnan(v))
        return lo;
    return hi < v ? hi : v;
}

// c * b + a clamped to [0, 1]; NaN gives 0.
inline float clamp01Offset(float a, float b, float c) noexcept
{
    return clampBetween(0.0f, 1.0f, c * b + a);
}

// A shelf corner kept inside [rate / 24576, rate * 8 / 17]; NaN gives the top.
inline float clampFreq(float freq, float sampleRate) noexcept
{
    const float hi = sampleRate * kCornerMaxFactor;
    if (freq > hi || std::isnan(freq))
        return hi;
    const float lo = sampleRate * kCornerMinFactor;
    return lo > freq ? lo : freq;
}

// x + x^3/3 + 2x^5/15: the fifth-order tangent series, the two small terms
// summed before x is added.
inline float tanApprox(float x) noexcept
{
    const float x2 = x * x;
    const float x3 = x * x2;
    const float x5 = x2 * x3;
    const float t3 = static_cast<float>(static_cast<double>(x3) * kTanTerm3);
    const float t5 = static_cast<float>(static_cast<double>(x5) * kTanTerm5);
    return x + (t3 + t5);
}

// The bilinear prewarp of a corner: the tangent series of pi * freq / rate.
// The series, not the true tangent, is what the shelves are tuned on.
inline float prewarp(float freq, float sampleRate) noexcept
{
    const float w = static_cast<float>(static_cast<double>(freq) *
                                       ((1.0 / static_cast<double>(sampleRate)) * kPrewarpPi));
    return tanApprox(w);
}

// y = c1 * y1 + c2 * x + c3 * x1; then x1 := x and y1 := y.
inline float firstOrderStep(float x, float c1, float c2, float c3, float* y1, float* x1) noexcept
{
    const float y = (c1 * *y1 + c2 * x) + c3 * *x1;
    *x1 = x;
    *y1 = y;
    return y;
}

// Step factor of a one-pole glide whose distance to its target halves in
// about `time` seconds: ln2 / (rate * time), or ln2 below one sample.
inline float glideFactor(float time, float sampleRate) noexcept
{
    const float n = sampleRate * time;
    return n >= 1.0f ? (1.0f / n) * kLn2 : kLn2;
}

// Moves the state the fraction k of the way to the target.
inline float glideStep(float target, float k, float* state) noexcept
{
    *state = k * (target - *state) + *state;
    return *state;
}

// One-pole glide: moves the state ln2 / (rate * time) of the way to the
// target, so the remaining distance halves in about `time` seconds.
inline float smoothToward(float target, float time, float sampleRate, float* state) noexcept
{
    return glideStep(target, glideFactor(time, sampleRate), state);
}

// Catmull-Rom cubic through four successive samples at t from p1 (t = 0)
// toward p2 (t = 1).
inline float hermite4(float t, float p0, float p1, float p2, float p3) noexcept
{
    const float c1 = (p2 - p0) * 0.5f;
    const float v = p1 - p2;
    const float w = c1 + v;
    const float d = p3 - p1;
    // 0.5 * d + w is a step in double, rounded once. Where halving d is exact
    // in float, float arithmetic gives the same bits (double carries more than
    // twice float's digits, so the second rounding never differs) and saves
    // two conversions of latency. Halving is exact unless d is below 2^-125
    // with its last bit set, and exactly when doubling the half gives d back
    // (a NaN d takes the double step, as it always did).
    const float half = 0.5f * d;
    float s;
    if (half + half == d) [[likely]]
        s = half + w;
    else
        s = static_cast<float>(0.5 * static_cast<double>(d) + static_cast<double>(w));
    const float a = s + v;
    const float b = w + a;
    return p1 + t * (c1 + t * (a * t - b));
}

// The weights of listenerMix: 1 - c^2 for the early sound, 1 - (1 - c)^2 for
// the late sound; c is not clamped.
struct ListenerWeights
{
    float early;
    float late;
};

inline ListenerWeights listenerWeights(float c) noexcept
{
    const float d = 1.0f - c;
    const float ge = static_cast<float>(static_cast<double>(d) * (2.0 - static_cast<double>(d)));
    const float gl = static_cast<float>(static_cast<double>(c) * (2.0 - static_cast<double>(c)));
    return {ge, gl};
}

// listenerMix with the weights of its c computed beforehand.
inline float listenerMix(float early, float late, ListenerWeights weights) noexcept
{
    return weights.early * early + weights.late * late;
}

// (1 - c^2) * early + (1 - (1 - c)^2) * late; c is not clamped.
inline float listenerMix(float early, float late, float c) noexcept
{
    return listenerMix(early, late, listenerWeights(c));
}

// x - 1 above 0.5; exactly 0.5 stays.
inline float wrapHalf(float x) noexcept
{
    return x > 0.5f ? x - 1.0f : x;
}

// The oscillator's step per sample, rate / sampleRate, kept within [0, 0.5]
// so that a phase never runs backwards nor skips more than half a cycle.
inline float phaseIncrement(float rate, float sampleRate) noexcept
{
    const float inc =
        static_cast<float>(static_cast<double>(rate) / static_cast<double>(sampleRate));
    if (inc < 0.0f || std::isnan(inc))
        return 0.0f;
    return inc > 0.5f ? 0.5f : inc;
}

// Adds a phaseIncrement to a phase in (-0.5, 0.5] and wraps it back there.
inline float advancePhaseBy(float inc, float* phase) noexcept
{
    const float p = wrapHalf(inc + *phase);
    *phase = p;
    return p;
}

// Advances an oscillator phase by rate / sampleRate, the step kept within
// [0, 0.5], and wraps it into (-0.5, 0.5].
inline float advancePhase(float rate, float sampleRate, float* phase) noexcept
{
    return advancePhaseBy(phaseIncrement(rate, sampleRate), phase);
}

// (8 - 16|x|) * x in double: a parabolic sine of 2 pi x for x in [-0.5, 0.5].
inline float parabolicSine(float x) noexcept
{
    const double xd = static_cast<double>(x);
    return static_cast<float>((8.0 - 16.0 * std::fabs(xd)) * xd);
}

// --- The rest of the kit: not used by the reverb ---

float fastAbs(float x) noexcept;
// Approximately the inverse of noteToHz.
float hzToNote(float freq) noexcept;
// When the flag is set, *p := value; returns *p.
float storeIf(float value, bool flag, float* p) noexcept;
// Returns the state, then stores x + 1e-13 in it.
float unitDelay(float x, float* state) noexcept;
// Polynomial cosine of x (radians).
float cosApprox(float x) noexcept;
// 1.05946^n in double.
float semitoneRatio(float n) noexcept;
// a * (1 - c) + c * b.
float linearMix(float a, float b, float c) noexcept;
// c * b + a clamped to [0, hi]; NaN gives 0.
float clampOffsetMax(float a, float b, float c, float hi) noexcept;
// c * b + a clamped to [lo, hi]; NaN gives lo.
float clampOffset(float a, float b, float c, float hi, float lo) noexcept;
// Linear congruential step of the seed; a value within lo +- (hi - lo).
float randomRange(float lo, float hi, std::int32_t* seed) noexcept;
void storeTo(float value, float* p) noexcept;
float maxOf(float a, float b) noexcept;
// Returns the stored value, then stores the new one.
float exchange(float value, float* p) noexcept;
// Splits x into (x * (1 - pos), x * pos).
void panMono(float x, float* out, float pos) noexcept;
// Balance that moves the attenuated side's signal into the other side.
void stereoBalanceCross(const float* in, float* out, float balance) noexcept;
// Balance that attenuates one side in place; returns the frame.
float* stereoBalance(float* frame, float balance) noexcept;
// x minus x rounded to nearest (halves away from zero).
float fracToNearest(float x) noexcept;
// Triangle wave of a phase in (-0.5, 0.5], peaks +-1 at +-0.25.
float triangleFromPhase(float x) noexcept;
// Polynomial cosine of 2 pi x for a phase in (-0.5, 0.5].
float cosFromPhase(float x) noexcept;
// 1 - 4|x|: a triangle cosine of a phase.
float triangleCos(float x) noexcept;
// Phase step wrapped to nearest; stores the increment; returns the wrapped
// phase and keeps it with 1e-13 added.
float advancePhaseRound(float rate, float sampleRate, float* phase, float* increment) noexcept;
