#pragma once

// The host's side of a plug-in editor on Linux: a top-level X11 window the
// editor is embedded in (its id goes to effEditOpen), pictures of what the
// window shows (XGetImage) and mouse clicks sent through the X server
// (XTest), arriving at the plug-in exactly as a user's would. The window
// has a display connection of its own, opened from $DISPLAY; it is used by
// one thread at a time. No JUCE here: the plug-in is known only through the
// binary interface.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Xlib's connection type, declared as Xlib declares it.
struct _XDisplay;

namespace ovhost
{
// A picture of a window's area, 0xRRGGBB per pixel, rows top to bottom.
class WindowImage final
{
public:
    WindowImage(int width, int height, std::vector<std::uint32_t> pixels);

    int width() const noexcept { return imageWidth; }
    int height() const noexcept { return imageHeight; }
    std::uint32_t pixel(int x, int y) const { return rgb.at(index(x, y)); }
    const std::vector<std::uint32_t>& pixels() const noexcept { return rgb; }

    // The pixels of a rectangle inside the image, rows top to bottom.
    std::vector<std::uint32_t> area(int x, int y, int width, int height) const;

private:
    std::size_t index(int x, int y) const;

    int imageWidth;
    int imageHeight;
    std::vector<std::uint32_t> rgb;
};

// The X errors that reach the process, from any display connection (the
// plug-in's too: Xlib's handler is process-wide). Installed instead of
// Xlib's default, which ends the process. Safe from any thread.
class XErrorLog final
{
public:
    // Makes the log the process's X error handler (again, should anything
    // have replaced it).
    static void install();
    static std::vector<std::string> errors();
    static void clear();

    XErrorLog() = delete;
};

class X11HostWindow final
{
public:
    // Opens the display and maps a window of that size at that place on
    // the root window (a window manager may place it elsewhere), filled with
    // the background colour (0xRRGGBB), and waits until it shows. Throws
    // HostError when no display can be opened or the window never shows.
    // Also makes the window-manager atoms a desktop has, which a bare X
    // server lacks; make the window before the plug-in's first editor, which
    // looks them up.
    X11HostWindow(int width, int height, std::uint32_t background, int x = 0, int y = 0);
    ~X11HostWindow();

    X11HostWindow(const X11HostWindow&) = delete;
    X11HostWindow& operator=(const X11HostWindow&) = delete;

    // The X11 Window id, as effEditOpen takes it.
    unsigned long window() const noexcept { return windowId; }
    // The connection's Display, for hosts that pass it in effEditOpen's value.
    void* display() const noexcept { return xDisplay; }

    void resize(int width, int height);

    // Waits until the X server has handled every request of this connection.
    void sync();

    // What the window shows now, its whole area, child windows included.
    WindowImage capture();

    // Moves the pointer to x, y of the window, presses and releases the
    // left button there count times, gap apart, and waits until the server
    // has handled it.
    void click(int x, int y, int count = 1, std::chrono::milliseconds gap = {});
    // Moves the pointer to x, y of the window.
    void movePointer(int x, int y);

    // Types the text on the keyboard (with shift where a character needs
    // it), a key every keyGap, as the keyboard's window gets it.
    void type(const std::string& text);
    // Presses and releases the key of that X keysym name ("Return").
    void pressKey(const std::string& keysymName);

    // The window that has the X keyboard focus (or PointerRoot, None).
    unsigned long inputFocus();
    // Gives the keyboard focus to a new input-only child of the window, as
    // GTK 2 windows keep theirs, and returns its id; removeFocusChild
    // destroys it (else it goes with the window).
    unsigned long addFocusChild();
    void removeFocusChild();
    // From now on, counts the key presses that reach this window.
    void listenForKeys();
    int keysReceived();

    static constexpr std::chrono::milliseconds keyGap{40};

private:
    void rootPosition(int x, int y, int& rootX, int& rootY) const;
    void waitUntilViewable();
    void key(unsigned long keysym);

    // Closed with the window.
    _XDisplay* xDisplay = nullptr;
    unsigned long windowId = 0;
    int windowWidth;
    int windowHeight;
    int keyPresses = 0;
    unsigned long focusChild = 0;
};
} // namespace ovhost
