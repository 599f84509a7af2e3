#pragma once

// JUCE is set up once per process for the first plug-in instance and torn
// down after the last. While any reference lives, one message thread runs
// JUCE's dispatch loop (change messages, timers and, later, editor events);
// dropping the last reference stops that thread, shuts JUCE down on it and
// joins it, so nothing of JUCE's is left running or open. References may be
// taken and dropped on any thread.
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

    JuceRuntime() = delete;

private:
    static void acquire();
    static void release() noexcept;
};
