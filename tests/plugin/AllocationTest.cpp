// Counts the allocations made while blocks are processed, through replaced
// global operators new. Kept in its own executable so the hook disturbs no
// other test.
#include "plugin/DemoJuceFilter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Stays false outside the measured loop, so what gtest, static initialisation and the test's own
// setup allocate is left out of the count. Both variables are atomic because operator new may be
// called from more than one thread.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

// A zero-byte request becomes one byte because malloc(0) may return null, whereas operator new has
// to return a non-null pointer or throw.
void* allocate(std::size_t size)
{
    if (counting.load())
        ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
// The memory came from malloc, so each replaced delete, sized or not, has to hand it to free.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

TEST(ProcessBlockAllocation, ProcessingAllocatesNothing)
{
    DemoJuceFilter filter;
    filter.prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> input(2, 512);
    juce::AudioBuffer<float> output(2, 512);
    juce::AudioBuffer<float> mono(1, 512);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 512; ++i)
            input.setSample(channel, i, (i % 7) * 0.1f - 0.3f);
    juce::MidiBuffer midi;

    counting = true;
    for (int block = 0; block < 20; ++block)
    {
        // The volume runs from 0.00 to 0.19, so a gain remembered from the previous block cannot
        // be reused.
        filter.setParameter(volumeParam,
                            0.01f * static_cast<float>(block)); // a new power each block
        filter.processBlock(input, output, false, midi);
        filter.processBlock(input, output, true, midi);
        filter.processBlock(input, mono, false, midi);
        filter.processBlock(output, midi);
    }
    // Counting ends before the expectation, whose own allocations would otherwise be included.
    counting = false;

    EXPECT_EQ(allocations.load(), 0);
}
