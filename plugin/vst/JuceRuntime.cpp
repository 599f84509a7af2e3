#include "plugin/vst/JuceRuntime.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace juce
{
// One step of JUCE's Linux message loop (juce_events): dispatches the
// messages and window events that are ready and, unless asked to return
// when nothing is pending, first waits for some. Returns whether anything
// was dispatched. Never called on two threads at once.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Enough for every ready source to be served a few times over; it keeps a
// host's idle call bounded even if callbacks keep posting new events.
constexpr int maxDispatchRoundsPerIdle = 100;

struct RuntimeState
{
    std::mutex mutex;
    int references = 0;
    int hostDrivenLoops = 0;

    // The plug-in's own message thread; not running while a host drives
    // the loop.
    std::thread messageThread;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> shutdownRequested{false};

    // Reached only when the process exits or the library is unloaded while
    // instances are still open; the thread cannot be stopped safely then.
    ~RuntimeState()
    {
        if (messageThread.joinable())
            messageThread.detach();
    }
};

RuntimeState& state()
{
    static RuntimeState runtimeState;
    return runtimeState;
}

// JUCE's own dispatch loop cannot be entered again once it was stopped (its
// quit flag stays set), so this loop waits in JUCE's blocking dispatch step
// and ends on a flag of its own, which the stopping side sets before it
// posts a message that wakes the wait.
void runMessageThread(RuntimeState& s, bool initialiseJuce, std::promise<void>& started)
{
    // The thread that creates the message manager becomes JUCE's message
    // thread; a restarted loop takes the role over instead.
    if (initialiseJuce)
        juce::initialiseJuce_GUI();
    else
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    started.set_value();

    while (!s.stopRequested.load(std::memory_order_acquire))
        juce::dispatchNextMessageOnSystemQueue(false);

    if (s.shutdownRequested.load(std::memory_order_acquire))
        juce::shutdownJuce_GUI();
}

// With the state's mutex held and no message thread running.
void startMessageThread(RuntimeState& s, bool initialiseJuce)
{
    s.stopRequested.store(false);
    s.shutdownRequested.store(false);
    std::promise<void> started;
    auto startedFuture = started.get_future();
    s.messageThread = std::thread(runMessageThread, std::ref(s), initialiseJuce, std::ref(started));
    startedFuture.wait();
}

// With the state's mutex held and the message thread running.
void stopMessageThread(RuntimeState& s, bool shutdownJuce) noexcept
{
    s.shutdownRequested.store(shutdownJuce, std::memory_order_release);
    s.stopRequested.store(true, std::memory_order_release);
    try
    {
        juce::MessageManager::callAsync([] {});
    }
    catch (...)
    {
        // Out of memory: the loop ends with the next message that arrives.
    }
    s.messageThread.join();
}
} // namespace

JuceRuntime::Reference::Reference()
{
    acquire();
}

JuceRuntime::Reference::~Reference()
{
    release();
}

JuceRuntime::HostDrivenLoop::HostDrivenLoop()
{
    acquireHostDriven();
}

JuceRuntime::HostDrivenLoop::~HostDrivenLoop()
{
    releaseHostDriven();
}

void JuceRuntime::HostDrivenLoop::dispatchPendingMessages()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    for (int round = 0; round < maxDispatchRoundsPerIdle; ++round)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            return;
}

void JuceRuntime::acquire()
{
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    if (s.references++ > 0)
        return;

    try
    {
        startMessageThread(s, true);
    }
    catch (...)
    {
        --s.references;
        throw;
    }
}

void JuceRuntime::release() noexcept
{
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    if (--s.references > 0)
        return;

    if (s.messageThread.joinable())
    {
        // The thread shuts JUCE down once its loop has ended.
        stopMessageThread(s, true);
    }
    else
    {
        // The loop could not be restarted after the last editor closed:
        // this thread takes the message thread's role for the shutdown.
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        juce::shutdownJuce_GUI();
    }
}

void JuceRuntime::acquireHostDriven()
{
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    if (s.hostDrivenLoops++ == 0 && s.messageThread.joinable())
        stopMessageThread(s, false);
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void JuceRuntime::releaseHostDriven() noexcept
{
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    if (--s.hostDrivenLoops > 0)
        return;

    try
    {
        startMessageThread(s, false);
    }
    catch (...)
    {
        // No thread could be started: what is posted meanwhile waits for
        // the next host-driven loop, or goes with JUCE's shutdown.
    }
}
