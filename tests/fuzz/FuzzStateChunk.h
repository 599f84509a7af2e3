#pragma once

// One processor per fuzzing process, fed every input through one of the
// state readers. Besides crashes, hangs and undefined behaviour (the
// sanitizers), loads are checked to leave a fixed point: writing the state,
// reading that back and writing again gives the same bytes. Writing a whole
// bank costs far more than reading a small input, so the bank fuzzer checks
// one input in checkEvery (chosen by the input's bytes, so a crash input
// reproduces).
#include "plugin/DemoJuceFilter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fuzzstate
{
using Writer = void (DemoJuceFilter::*)(juce::MemoryBlock&);
using Reader = void (DemoJuceFilter::*)(const void*, int);

inline DemoJuceFilter& processor()
{
    static auto* filter = new DemoJuceFilter(); // reachable until exit, never freed
    return *filter;
}

inline int run(const std::uint8_t* data, std::size_t size, Reader read, Writer write,
               std::uint32_t checkEvery)
{
    auto& filter = processor();
    const int sizeInBytes = size > 0x7fffffff ? 0x7fffffff : static_cast<int>(size);
    (filter.*read)(data, sizeInBytes);

    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    if (hash % checkEvery != 0)
        return 0;

    juce::MemoryBlock written;
    (filter.*write)(written);
    (filter.*read)(written.getData(), static_cast<int>(written.getSize()));
    juce::MemoryBlock rewritten;
    (filter.*write)(rewritten);
    if (!(rewritten == written))
        std::abort();
    return 0;
}
} // namespace fuzzstate
