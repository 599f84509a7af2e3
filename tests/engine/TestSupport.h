#pragma once

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

inline constexpr float kRate = 44100.0f;

// A value printed with `digits` significant digits matches when it rounds to
// the same digits: the tolerance is half a unit in the last digit shown.
inline void expectShown(double actual, double shown, int digits)
{
    const double exponent = std::floor(std::log10(std::fabs(shown)));
    const double halfUnit = 0.5 * std::pow(10.0, exponent - digits + 1);
    EXPECT_NEAR(actual, shown, halfUnit) << "shown as " << shown;
}

inline float seconds(float samples)
{
    return samples / kRate;
}

// Whole samples of delay a line derives from its delay time.
inline int delaySamples(float delayTime)
{
    return static_cast<int>(delayTime * kRate);
}

// An impulse of 1 at sample 0 followed by zeros.
inline std::vector<float> impulse(std::size_t n)
{
    std::vector<float> x(n, 0.0f);
    x[0] = 1.0f;
    return x;
}

// Deterministic noise in [-1, 1).
class Noise
{
public:
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }

private:
    unsigned state = 12345u;
};

template <class Block>
std::vector<float> processAll(Block& block, const std::vector<float>& in)
{
    std::vector<float> out;
    out.reserve(in.size());
    for (float x : in)
        out.push_back(block.processSample(x));
    return out;
}
