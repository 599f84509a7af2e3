// JUCE's X11 declarations (its window system and its loaded Xlib entry
// points) are only visible with this switch; they stay inside this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "plugin/vst/HostKeyboardFocus.h"

#include "plugin/vst/HostWindowEmbedding.h"

#include <algorithm>

namespace
{
using HostWindowEmbedding::juceDisplay;
using juce::X11Symbols;

constexpr long keyEvents = KeyPressMask | KeyReleaseMask;

// A window of JUCE's, this editor's or another's: never the focus to give
// back.
bool isJuceWindow(::Window window)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (reinterpret_cast<::Window>(juce::ComponentPeer::getPeer(i)->getNativeHandle()) ==
            window)
            return true;
    return false;
}

struct FocusHolder
{
    ::Window window = None;
    int revertsTo = RevertToParent;
};

FocusHolder inputFocus(::Display* d)
{
    FocusHolder focus;
    X11Symbols::getInstance()->xGetInputFocus(d, &focus.window, &focus.revertsTo);
    return focus;
}

// With the server grabbed nothing else changes the window tree, so each
// window asked about is known to exist and no request can fail.
class ServerGrab final
{
public:
    explicit ServerGrab(::Display* d) : grabbed(d) { X11Symbols::getInstance()->xGrabServer(d); }
    ~ServerGrab()
    {
        X11Symbols::getInstance()->xUngrabServer(grabbed);
        X11Symbols::getInstance()->xFlush(grabbed);
    }

    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    ::Display* grabbed;
};

struct TreeLinks
{
    ::Window parent = None;
    std::vector<::Window> children;
};

// Empty when the window does not exist.
TreeLinks treeLinks(::Display* d, ::Window window)
{
    ::Window root = None;
    ::Window* children = nullptr;
    unsigned int count = 0;
    TreeLinks links;
    if (X11Symbols::getInstance()->xQueryTree(d, window, &root, &links.parent, &children, &count) ==
        0)
        return {};
    if (children != nullptr)
    {
        links.children.assign(children, children + count);
        X11Symbols::getInstance()->xFree(children);
    }
    return links;
}

// The window, its parent and so on up to the root window.
std::vector<unsigned long> ancestorsOf(::Display* d, ::Window window)
{
    std::vector<unsigned long> ancestors;
    for (auto w = window; w != None; w = treeLinks(d, w).parent)
        ancestors.push_back(w);
    return ancestors;
}

// Whether each window still lies in its recorded parent, from the root down.
bool stillInPlace(::Display* d, const std::vector<unsigned long>& ancestors)
{
    for (auto i = ancestors.size(); i-- > 1;)
    {
        const auto children = treeLinks(d, ancestors[i]).children;
        if (std::find(children.begin(), children.end(), ancestors[i - 1]) == children.end())
            return false;
    }
    return !ancestors.empty();
}

bool isViewable(::Display* d, ::Window window)
{
    XWindowAttributes attributes{};
    return X11Symbols::getInstance()->xGetWindowAttributes(d, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// A text field of the editor has JUCE's keyboard focus, so typing goes there.
bool takesText(const juce::Component& editor)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && editor.isParentOf(focused) && focused->isShowing() &&
           dynamic_cast<juce::TextInputTarget*>(focused) != nullptr;
}
} // namespace

HostKeyboardFocus::HostKeyboardFocus(juce::Component& editorToWatch) : editor(editorToWatch)
{
    auto* peer = editor.getPeer();
    auto* d = juceDisplay();
    if (peer == nullptr || d == nullptr)
        return;

    editorWindow = reinterpret_cast<unsigned long>(peer->getNativeHandle());
    {
        // Once, as the window is shown: JUCE made it with these events.
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        XWindowAttributes attributes{};
        if (X11Symbols::getInstance()->xGetWindowAttributes(d, editorWindow, &attributes) == 0)
            return;
        editorEvents = attributes.your_event_mask;
    }
    // The server JUCE is connected to, by the name JUCE opened it with.
    connection.reset(X11Symbols::getInstance()->xOpenDisplay(DisplayString(d)));
    beforeDispatch();
    selectKeys(false);
}

HostKeyboardFocus::~HostKeyboardFocus()
{
    if (connection != nullptr)
        handBack();
}

void HostKeyboardFocus::CloseConnection::operator()(_XDisplay* connection) const noexcept
{
    X11Symbols::getInstance()->xCloseDisplay(connection);
}

void HostKeyboardFocus::beforeDispatch()
{
    if (connection == nullptr)
        return;

    auto* d = connection.get();
    const auto focus = inputFocus(d);
    if ((holderKnown && focus.window == holder) || isJuceWindow(focus.window))
        return;

    // A new holder: its ancestors are read with the server grabbed, so that
    // it cannot go away in between.
    const ServerGrab grab(d);
    const auto current = inputFocus(d);
    if (isJuceWindow(current.window))
        return;
    holderKnown = true;
    holder = current.window;
    holderRevertsTo = current.revertsTo;
    holderAncestors.clear();
    if (holder != None && holder != PointerRoot)
        holderAncestors = ancestorsOf(d, holder);
}

void HostKeyboardFocus::afterDispatch()
{
    if (connection == nullptr)
        return;

    const bool typing = takesText(editor);
    selectKeys(typing);
    if (!typing)
        handBack();
    dropEvents();
}

// The connection asks for no events, but the server sends every client some
// (keyboard mapping changes): they must not pile up unread.
void HostKeyboardFocus::dropEvents()
{
    auto* xlib = X11Symbols::getInstance();
    XEvent event;
    while (xlib->xEventsQueued(connection.get(), QueuedAlready) > 0)
        xlib->xNextEvent(connection.get(), &event);
}

void HostKeyboardFocus::handBack()
{
    auto* d = connection.get();
    if (inputFocus(d).window != editorWindow)
        return;

    const ServerGrab grab(d);
    if (inputFocus(d).window != editorWindow)
        return;

    auto* xlib = X11Symbols::getInstance();
    const bool holderThere =
        holderKnown && (holder == None || holder == PointerRoot ||
                        (stillInPlace(d, holderAncestors) && isViewable(d, holder)));
    if (holderThere)
    {
        xlib->xSetInputFocus(d, holder, holderRevertsTo, CurrentTime);
    }
    else
    {
        // No holder known, or it has gone: the host's window, the editor's
        // parent, which is viewable while the editor's window has the focus.
        const auto parent = treeLinks(d, editorWindow).parent;
        if (parent != None)
            xlib->xSetInputFocus(d, parent, RevertToParent, CurrentTime);
    }
}

void HostKeyboardFocus::selectKeys(bool selected)
{
    auto* d = juceDisplay();
    if (d == nullptr || selected == keysSelected)
        return;

    // Without them, keys typed over the panel go on to the host's windows.
    // A request without a reply, so JUCE's queue of events stays as it is.
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    X11Symbols::getInstance()->xSelectInput(d, editorWindow,
                                            selected ? editorEvents : editorEvents & ~keyEvents);
    X11Symbols::getInstance()->xFlush(d);
    keysSelected = selected;
}
