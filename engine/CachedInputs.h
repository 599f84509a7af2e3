#pragma once

#include <bit>
#include <cstdint>

// The bit patterns of the float inputs that a block's cached result was
// derived from. A block that would otherwise derive the same result on every
// sample (a delay in samples, a glide factor) keeps it and derives it again
// only after an input changed. Bits, not values, are compared: -0 and 0, or
// two NaNs, may give different results.
//
// The owner derives its result once at construction, recording its inputs, so
// that the recorded bits and the result always belong together.
template <int N>
class CachedInputs
{
public:
    // True when any input differs from those recorded.
    template <class... Floats>
    bool differs(Floats... inputs) const noexcept
    {
        static_assert(sizeof...(Floats) == N);
        const std::uint32_t now[N] = {std::bit_cast<std::uint32_t>(inputs)...};
        // One branch for all inputs.
        std::uint32_t differing = 0;
        for (int i = 0; i < N; ++i)
            differing |= now[i] ^ bits[i];
        return differing != 0;
    }

    // Records the inputs a result is derived from.
    template <class... Floats>
    void record(Floats... inputs) noexcept
    {
        static_assert(sizeof...(Floats) == N);
        const std::uint32_t now[N] = {std::bit_cast<std::uint32_t>(inputs)...};
        for (int i = 0; i < N; ++i)
            bits[i] = now[i];
    }

    // True, with the new inputs recorded, when any of them differs from those
    // recorded.
    template <class... Floats>
    bool changed(Floats... inputs) noexcept
    {
        if (!differs(inputs...)) [[likely]]
            return false;
        record(inputs...);
        return true;
    }

private:
    std::uint32_t bits[N] = {};
};
