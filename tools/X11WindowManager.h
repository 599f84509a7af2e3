#pragma once

// A window manager on the X display, as a desktop has one: openbox, started
// when none runs there yet and stopped when the object goes. One that runs
// already (a developer's own desktop) is left alone. With it, host windows
// get frames, the focus follows clicks, and the plug-in's editor meets the
// focus changes it meets in real hosts.

#include <sys/types.h>

namespace ovhost
{
class X11WindowManager final
{
public:
    // Returns once a window manager owns the display's screen. Throws
    // HostError when there is no display, or openbox cannot be started or
    // does not take the screen within 10 s.
    X11WindowManager();
    ~X11WindowManager();

    X11WindowManager(const X11WindowManager&) = delete;
    X11WindowManager& operator=(const X11WindowManager&) = delete;

private:
    // 0 when a window manager ran already.
    pid_t started = 0;
};
} // namespace ovhost
