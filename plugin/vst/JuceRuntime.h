#pragma once

// JUCE is set up once per process for the first plug-in instance and torn
// down after the last. While any reference lives, JUCE has a message thread
// (change messages, timers, editor events): normally a thread of the
// plug-in's own that waits for messages and dispatches them; while a host
// drives the loop for an open editor, the host's thread that calls the
// editor opcodes instead. Dropping the last reference stops the plug-in's
// thread, shuts JUCE down on it and joins it, so nothing of JUCE's is left
// running or open. References may be taken and dropped on any thread.
class JuceRuntime final
{
public:
    class Reference final
    {
    public:
        Reference();
        ~Reference();

        Reference(const Reference&) = delete;
        Reference& operator=(const Reference&) = delete;
    };

    // While at least one of these lives anywhere in the process, the
    // plug-in's own message thread is stopped and JUCE's message thread is
    // the host thread that took one last; the host then runs JUCE's
    // messages through dispatchPendingMessages, from its idle calls. When
    // the last one goes, the plug-in's own thread runs the loop again.
    // Taken and dropped on the host's thread while a Reference lives.
    class HostDrivenLoop final
    {
    public:
        HostDrivenLoop();
        ~HostDrivenLoop();

        HostDrivenLoop(const HostDrivenLoop&) = delete;
        HostDrivenLoop& operator=(const HostDrivenLoop&) = delete;

        // Makes the calling thread JUCE's message thread and dispatches
        // what is pending there (repaints, window events, change messages,
        // timers, asynchronous notifications), without waiting for more.
        void dispatchPendingMessages();
    };

    JuceRuntime() = delete;

private:
    static void acquire();
    static void release() noexcept;
    static void acquireHostDriven();
    static void releaseHostDriven() noexcept;
};
