/*
 * Opens its own X connection and a top-level window, injects pointer and key events through XTEST,
 * reads the window back as RGB pixels and manages a child that holds the keyboard focus. Xlib
 * buffers requests, so methods that change something end with XSync, and the server has handled
 * the change when they return. That wait covers this connection only, not the work a plug-in does
 * on receiving an event. Once XErrorLog is installed, protocol errors go to a process-wide list
 * behind a mutex.
 */
#include "tools/X11HostWindow.h"

#include "tools/VstHost.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

namespace ovhost
{
namespace
{
// With 20 ms between tries, the waits add up to 99 * 20 ms, about 2 seconds.
constexpr int connectAttempts = 100;
// A window manager maps a new window after it has framed it.
constexpr auto viewableTimeout = std::chrono::seconds(10);

// Guards recordedErrors, since Xlib calls the handler on whichever thread is using the failing
// connection.
std::mutex errorLock;
std::vector<std::string> recordedErrors;

// An Xlib error handler must not send requests on the display. This one only looks up the error
// text, formats a line, cut to fit its buffer, and stores it. Xlib ignores the return value.
int recordError(Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText(display, event->error_code, text, sizeof(text));
    char line[256] = {};
    std::snprintf(line, sizeof(line), "X error %d (%s), request %d.%d, resource 0x%lx",
                  event->error_code, text, event->request_code, event->minor_code,
                  event->resourceid);
    const std::lock_guard lock(errorLock);
    recordedErrors.emplace_back(line);
    return 0;
}

// The atoms of the window-manager protocols (ICCCM, EWMH, Motif hints). On a
// desktop the window manager and every toolkit have made them long before a
// plug-in opens a window; a bare X server (Xvfb) has none of them, and
// toolkits that only look them up (JUCE does) then send requests naming no
// atom, which fail. Made here so that the test server looks like a desktop.
constexpr const char* windowManagerAtoms[] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_TAKE_FOCUS",
    "WM_STATE",
    "WM_CHANGE_STATE",
    "_NET_SUPPORTED",
    "_NET_WM_PING",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_ALLOWED_ACTIONS",
    "_NET_FRAME_EXTENTS",
    "_NET_WORKAREA",
    "_MOTIF_WM_HINTS",
};

// One colour channel of a pixel value, scaled to eight bits.
std::uint32_t channel(unsigned long value, unsigned long mask) noexcept
{
    // Visuals without colour masks would otherwise lead to a division by zero below.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    const unsigned long level = (value & mask) >> shift;
    // Adding half the maximum rounds to nearest. For mask 0xF800 and value 0x8000, level is 16 and
    // maximum 31: (4080 + 15) / 31 gives 132.
    return static_cast<std::uint32_t>((level * 255 + maximum / 2) / maximum);
}
} // namespace

//==============================================================================
WindowImage::WindowImage(int width, int height, std::vector<std::uint32_t> pixels)
    : imageWidth(width), imageHeight(height), rgb(std::move(pixels))
{
    // Negative sizes are refused first, because the casts would turn them into huge counts. The
    // test reads rgb, since pixels has been moved from.
    if (width < 0 || height < 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw HostError("window image: pixel count does not match its size");
}

std::size_t WindowImage::index(int x, int y) const
{
    if (x < 0 || y < 0 || x >= imageWidth || y >= imageHeight)
        throw HostError("window image: pixel " + std::to_string(x) + "," + std::to_string(y) +
                        " outside the image");
    // Row by row: in an image 10 wide, pixel 3,2 is at 2 * 10 + 3 = 23.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(imageWidth) +
           static_cast<std::size_t>(x);
}

std::vector<std::uint32_t> WindowImage::area(int x, int y, int width, int height) const
{
    std::vector<std::uint32_t> result;
    // A negative width or height reserves nothing and leaves the result empty, as the loops then
    // do not run.
    result.reserve(static_cast<std::size_t>(std::max(width, 0)) *
                   static_cast<std::size_t>(std::max(height, 0)));
    // A rectangle that reaches outside the image is not clipped: pixel throws at the first
    // position outside.
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            result.push_back(pixel(column, row));
    return result;
}

//==============================================================================
void XErrorLog::install()
{
    XSetErrorHandler(recordError);
}

std::vector<std::string> XErrorLog::errors()
{
    const std::lock_guard lock(errorLock);
    return recordedErrors;
}

void XErrorLog::clear()
{
    const std::lock_guard lock(errorLock);
    recordedErrors.clear();
}

//==============================================================================
X11HostWindow::X11HostWindow(int width, int height, std::uint32_t background, int x, int y)
    : windowWidth(width), windowHeight(height)
{
    // An X server resets itself when its last client leaves and refuses
    // connections meanwhile (Xvfb between two tests): try for a while.
    for (int attempt = 0; attempt < connectAttempts && xDisplay == nullptr; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        xDisplay = XOpenDisplay(nullptr);
    }
    if (xDisplay == nullptr)
        throw HostError("cannot open the X display (is DISPLAY set? run under xvfb-run)");

    // False means that the atom is created if it does not exist yet.
    for (const char* name : windowManagerAtoms)
        XInternAtom(xDisplay, name, False);

    const int screen = DefaultScreen(xDisplay);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = background;
    attributes.event_mask = NoEventMask;
    windowId =
        XCreateWindow(xDisplay, RootWindow(xDisplay, screen), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel | CWEventMask, &attributes);
    XStoreName(xDisplay, windowId, "OV host window");
    XMapWindow(xDisplay, windowId);
    XSync(xDisplay, False);
    // On a timeout this throws out of the constructor, so the destructor will not run and the
    // function releases the window and connection itself.
    waitUntilViewable();
}

void X11HostWindow::waitUntilViewable()
{
    // The steady clock keeps the limit right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + viewableTimeout;
    for (int poll = 1;; ++poll)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(xDisplay, windowId, &attributes);
        if (attributes.map_state == IsViewable)
            return;
        if (std::chrono::steady_clock::now() > deadline)
        {
            XDestroyWindow(xDisplay, windowId);
            XCloseDisplay(xDisplay);
            throw HostError("the host window did not show within 10 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A window manager that is still starting drops the requests that
        // came before it was ready: ask again now and then.
        if (poll % 50 == 0)
        {
            // Reached every 50 polls of 10 ms, so about twice a second. Mapping a window that is
            // already mapped has no effect.
            XMapWindow(xDisplay, windowId);
            XSync(xDisplay, False);
        }
    }
}

X11HostWindow::~X11HostWindow()
{
    XDestroyWindow(xDisplay, windowId);
    XSync(xDisplay, False);
    XCloseDisplay(xDisplay);
}

void X11HostWindow::resize(int width, int height)
{
    // Kept because capture reads this size instead of asking the server, so it is the size
    // requested here.
    windowWidth = width;
    windowHeight = height;
    XResizeWindow(xDisplay, windowId, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(xDisplay, False);
}

void X11HostWindow::sync()
{
    XSync(xDisplay, False);
}

WindowImage X11HostWindow::capture()
{
    XSync(xDisplay, False);

    XWindowAttributes attributes{};
    XGetWindowAttributes(xDisplay, windowId, &attributes);
    // The window must be viewable and the area must lie on the screen, even where other windows
    // cover it; otherwise the server reports an error and the result is null.
    XImage* image = XGetImage(xDisplay, windowId, 0, 0, static_cast<unsigned>(windowWidth),
                              static_cast<unsigned>(windowHeight), AllPlanes, ZPixmap);
    if (image == nullptr)
        throw HostError("XGetImage gave no image of the host window");

    // The visual's masks say where each channel sits in a pixel value, so depths such as 16 bits
    // also come out as 0xRRGGBB.
    const Visual* visual = attributes.visual;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(windowWidth) * static_cast<std::size_t>(windowHeight));
    for (int row = 0; row < windowHeight; ++row)
        for (int column = 0; column < windowWidth; ++column)
        {
            const unsigned long value = XGetPixel(image, column, row);
            pixels.push_back(channel(value, visual->red_mask) << 16 |
                             channel(value, visual->green_mask) << 8 |
                             channel(value, visual->blue_mask));
        }
    // Xlib allocated the image, so it is freed here once its pixels have been converted.
    XDestroyImage(image);
    return {windowWidth, windowHeight, std::move(pixels)};
}

void X11HostWindow::rootPosition(int x, int y, int& rootX, int& rootY) const
{
    Window child = 0;
    // The server does the translation, so the frame and position given by a window manager are
    // included. The child result is required by the call and not used.
    XTranslateCoordinates(xDisplay, windowId, DefaultRootWindow(xDisplay), x, y, &rootX, &rootY,
                          &child);
}

void X11HostWindow::movePointer(int x, int y)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(xDisplay, &eventBase, &errorBase, &major, &minor))
        throw HostError("the X server has no XTEST extension: no pointer events can be sent");

    int rootX = 0, rootY = 0;
    rootPosition(x, y, rootX, rootY);
    // XTEST motion takes root coordinates, hence the translation above.
    XTestFakeMotionEvent(xDisplay, DefaultScreen(xDisplay), rootX, rootY, CurrentTime);
    XSync(xDisplay, False);
}

void X11HostWindow::click(int x, int y, int count, std::chrono::milliseconds gap)
{
    movePointer(x, y);
    for (int i = 0; i < count; ++i)
    {
        // The pause falls between clicks only: count 2 with a short gap makes a double click, and
        // count 0 just moves the pointer.
        if (i > 0)
            std::this_thread::sleep_for(gap);
        XTestFakeButtonEvent(xDisplay, Button1, True, CurrentTime);
        XTestFakeButtonEvent(xDisplay, Button1, False, CurrentTime);
        XSync(xDisplay, False);
    }
}

void X11HostWindow::key(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(xDisplay, keysym);
    // Keycode 0 means that the current keyboard layout does not contain the keysym.
    if (code == 0)
        throw HostError("the keyboard has no key for keysym " + std::to_string(keysym));
    // The keysym in the key's second column needs shift.
    const bool shifted = XkbKeycodeToKeysym(xDisplay, code, 0, 0) != keysym;
    const KeyCode shift = XKeysymToKeycode(xDisplay, XK_Shift_L);
    // Shift goes down before the key and comes up after it, so the press is read from the shifted
    // column. For "A" the first column holds "a", which differs, so shift is held; for "a" it is
    // not.
    if (shifted)
        XTestFakeKeyEvent(xDisplay, shift, True, CurrentTime);
    XTestFakeKeyEvent(xDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(xDisplay, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(xDisplay, shift, False, CurrentTime);
    XSync(xDisplay, False);
    std::this_thread::sleep_for(keyGap);
}

// The cast to unsigned char keeps characters from 0x80 up from turning negative where char is
// signed: 0xE9 stays 233. Bytes are typed one by one, so text must be Latin-1, not multi-byte
// UTF-8. If a character has no key, the throw comes after the earlier ones have been typed.
void X11HostWindow::type(const std::string& text)
{
    // Latin-1 characters are their own keysyms.
    for (const char character : text)
        key(static_cast<unsigned char>(character));
}

void X11HostWindow::pressKey(const std::string& keysymName)
{
    const KeySym keysym = XStringToKeysym(keysymName.c_str());
    if (keysym == NoSymbol)
        throw HostError("no X keysym is named " + keysymName);
    key(keysym);
}

unsigned long X11HostWindow::inputFocus()
{
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(xDisplay, &focus, &revertTo);
    return focus;
}

unsigned long X11HostWindow::addFocusChild()
{
    // At most one focus child exists, so repeated calls leave no old ones behind.
    removeFocusChild();
    // An input-only window must have depth 0 and border 0. At -1,-1 and one pixel in size it lies
    // outside the parent's visible area, so it takes no pointer events.
    focusChild = XCreateWindow(xDisplay, windowId, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                               nullptr);
    XMapWindow(xDisplay, focusChild);
    // The server refuses focus for a window that is not viewable, so mapping comes first.
    // RevertToParent hands the focus to the host window when the child is destroyed.
    XSetInputFocus(xDisplay, focusChild, RevertToParent, CurrentTime);
    XSync(xDisplay, False);
    return focusChild;
}

void X11HostWindow::removeFocusChild()
{
    if (focusChild == 0)
        return;
    XDestroyWindow(xDisplay, focusChild);
    XSync(xDisplay, False);
    focusChild = 0;
}

void X11HostWindow::listenForKeys()
{
    // The event mask belongs to this connection, so what other clients selected on the window
    // stays as it is.
    XSelectInput(xDisplay, windowId, KeyPressMask);
    XSync(xDisplay, False);
}

int X11HostWindow::keysReceived()
{
    // Brings key events the server has already sent into Xlib's queue; False keeps them there,
    // where True would discard them.
    XSync(xDisplay, False);
    XEvent event;
    // Takes only key presses of this window off the queue and never blocks. The count is a running
    // total since the window was made, so compare two readings to count the keys between them.
    while (XCheckWindowEvent(xDisplay, windowId, KeyPressMask, &event))
        ++keyPresses;
    return keyPresses;
}
} // namespace ovhost
