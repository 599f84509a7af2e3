#pragma once

#include <atomic>

// One float that host threads, the message thread and the audio thread read
// and write without a lock. Each value stands alone (no ordering against any
// other value is needed), so relaxed atomics suffice: they compile to plain
// loads and stores, without the data race of a plain float.
class SharedFloat final
{
public:
    constexpr explicit SharedFloat(float initial = 0.0f) noexcept : value(initial) {}

    SharedFloat(const SharedFloat&) = delete;
    SharedFloat& operator=(const SharedFloat&) = delete;

    float load() const noexcept { return value.load(std::memory_order_relaxed); }
    void store(float newValue) noexcept { value.store(newValue, std::memory_order_relaxed); }

private:
    std::atomic<float> value;
    static_assert(std::atomic<float>::is_always_lock_free);
};
