#include "tools/X11WindowManager.h"

#include "tools/VstHost.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// A child that ends with the test process, however that ends (a CTest
// timeout kills it), so that no window manager is left on the display for
// the tests that expect none.
pid_t spawnOpenbox()
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw HostError("cannot start openbox: fork failed");
    if (pid > 0)
        return pid;

    // Only async-signal-safe calls from here on.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
        _exit(127);
    // Its notes about missing themes and menus are not the test's output.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0)
    {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    execlp("openbox", "openbox", static_cast<char*>(nullptr));
    _exit(127);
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
            throw HostError("openbox ended before it managed the screen (is it installed? "
                            "scripts/install-deps.sh installs it)");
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
