#include "plugin/vst/JuceRuntime.h"

#include <juce_events/juce_events.h>

#include <future>
#include <mutex>
#include <thread>

namespace
{
struct RuntimeState
{
    std::mutex mutex;
    int references = 0;
    std::thread messageThread;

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

void runMessageThread(std::promise<void>& started)
{
    // The thread that creates the message manager becomes JUCE's message
    // thread, so set-up, dispatch and shutdown all happen here.
    juce::initialiseJuce_GUI();
    started.set_value();
    juce::MessageManager::getInstance()->runDispatchLoop();
    juce::shutdownJuce_GUI();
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

void JuceRuntime::acquire()
{
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    if (s.references++ > 0)
        return;

    try
    {
        std::promise<void> started;
        auto startedFuture = started.get_future();
        s.messageThread = std::thread(runMessageThread, std::ref(started));
        startedFuture.wait();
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

    // The quit message wakes the loop; the thread then shuts JUCE down.
    if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating())
        messageManager->stopDispatchLoop();
    s.messageThread.join();
}
