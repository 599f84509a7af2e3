#include "tools/X11WindowManager.h"

#include "tools/VstHost.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace ovhost
{
namespace
{
constexpr auto startTimeout = std::chrono::seconds(10);

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// A window manager owns the WM_Sn selection of the screen it manages
// (ICCCM), and names its check window on the root once it has started
// (EWMH); openbox frames new windows only from then on.
bool screenIsManaged(Display* display)
{
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    if (XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) == None)
        return false;

    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display),
                       XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                       XA_WINDOW, &type, &format, &items, &bytesAfter, &data);
    if (data != nullptr)
        XFree(data);
    return items == 1;
}

pid_t spawnOpenbox()
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its notes about missing themes and menus are not the test's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "openbox";
    char* arguments[] = {program, nullptr};
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        throw HostError("cannot start openbox (is it installed? scripts/install-deps.sh)");
    return pid;
}

void stop(pid_t pid) noexcept
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}
} // namespace

X11WindowManager::X11WindowManager()
{
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (display == nullptr)
        throw HostError("cannot open the X display (is DISPLAY set? run under xvfb-run)");
    if (screenIsManaged(display.get()))
        return;

    started = spawnOpenbox();
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (!screenIsManaged(display.get()))
    {
        int status = 0;
        if (waitpid(started, &status, WNOHANG) == started)
        {
            started = 0;
            throw HostError("openbox ended before it managed the screen");
        }
        if (std::chrono::steady_clock::now() > deadline)
        {
            stop(started);
            started = 0;
            throw HostError("openbox did not manage the screen within 10 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

X11WindowManager::~X11WindowManager()
{
    if (started != 0)
        stop(started);
}
} // namespace ovhost
