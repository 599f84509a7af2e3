// Counts every allocation of the process through replaced global operators
// new and delete. Kept in its own executable so the hook disturbs no other
// test.
#include "engine/Reverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// One recorded allocation: release() looks it up by pointer and takes its size back off liveBytes.
struct Block
{
    void* p;
    std::size_t size;
};

// Fixed storage: the hook itself must not allocate.
constexpr std::size_t kMaxBlocks = 4096;
Block blocks[kMaxBlocks];
std::size_t numBlocks = 0;
bool recording = false;
std::size_t allocations = 0;
std::size_t liveBytes = 0;

void* allocate(std::size_t size)
{
    // malloc(0) may return null, which the next check would take for failure, so a request for
    // zero bytes asks for one.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    if (recording)
    {
        ++allocations;
        liveBytes += size;
        // Once the table is full a block still counts, but release() can't find it and liveBytes
        // keeps its size.
        if (numBlocks < kMaxBlocks)
            blocks[numBlocks++] = {p, size};
    }
    return p;
}

// Searches the table even when recording is off, so a recorded block leaves it whenever it is
// freed. Blocks allocated before startRecording() aren't found and leave the counts alone.
void release(void* p) noexcept
{
    if (p == nullptr)
        return;
    for (std::size_t i = 0; i < numBlocks; ++i)
        if (blocks[i].p == p)
        {
            liveBytes -= blocks[i].size;
            // The last entry fills the gap, since the order of the table means nothing.
            blocks[i] = blocks[--numBlocks];
            break;
        }
    std::free(p);
}

void startRecording()
{
    numBlocks = 0;
    allocations = 0;
    liveBytes = 0;
    recording = true;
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
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

namespace
{
constexpr std::size_t kWholeLine = 192000 * sizeof(float);
constexpr std::size_t kFractionalLine = 960000 * sizeof(float);

TEST(Allocation, BuildingAllocatesAllDelayMemoryZeroFilled)
{
    startRecording();
    // On the heap, so that the object itself is counted along with its buffers.
    auto* reverb = new kReverb;
    // Stopped before the checks, whose own allocations would otherwise enter the table being
    // walked.
    recording = false;

    std::size_t wholeLines = 0;
    std::size_t fractionalLines = 0;
    std::size_t delayBytes = 0;
    for (std::size_t i = 0; i < numBlocks; ++i)
    {
        const Block& b = blocks[i];
        if (b.size != kWholeLine && b.size != kFractionalLine)
            continue;
        (b.size == kWholeLine ? wholeLines : fractionalLines)++;
        delayBytes += b.size;
        const float* samples = static_cast<const float*>(b.p);
        const std::size_t n = b.size / sizeof(float);
        EXPECT_TRUE(std::all_of(samples, samples + n, [](float s) { return s == 0.0f; }));
    }
    EXPECT_EQ(wholeLines, 8u);
    EXPECT_EQ(fractionalLines, 8u);
    // 8 * 768000 + 8 * 3840000 bytes.
    EXPECT_EQ(delayBytes, 36864000u);
    // Everything else is the blocks themselves.
    EXPECT_LT(liveBytes - delayBytes, 16384u);

    // Recording again makes anything allocated during destruction and not freed show up in
    // liveBytes.
    recording = true;
    delete reverb;
    recording = false;
    EXPECT_EQ(liveBytes, 0u);
}

TEST(Allocation, ProcessingAllocatesNothing)
{
    // Built before recording starts, so its delay memory isn't counted.
    kReverb reverb;
    startRecording();
    reverb.setEarlySize(24.0f);
    reverb.setLateSize(12.0f);
    reverb.setDiffusion(0.5f);
    reverb.setDecay(30.0f);
    reverb.setListener(0.5f);
    reverb.setPreDelay(0.1f);
    reverb.setHighShelfFrequency(0.7f);
    reverb.setLowShelfFrequency(0.3f);
    float frame[2] = {1.0f, -1.0f};
    for (int i = 0; i < 44100; ++i)
    {
        reverb.processFrame(frame, 2);
        frame[0] = frame[1] = 0.0f;
    }
    reverb.setBypass(true);
    reverb.processFrame(frame, 2);
    recording = false;
    EXPECT_EQ(allocations, 0u);
}
} // namespace
