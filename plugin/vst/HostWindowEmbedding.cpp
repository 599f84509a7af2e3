// JUCE's X11 declarations (its window system and its loaded Xlib entry
// points) are only visible with this switch; they stay inside this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "plugin/vst/HostWindowEmbedding.h"

namespace HostWindowEmbedding
{
::Display* juceDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    return windowSystem->isX11Available() ? windowSystem->getDisplay() : nullptr;
}

bool embed(juce::Component& component, void* hostWindow)
{
    if (hostWindow == nullptr)
        return false;

    ::Display* display = juceDisplay();
    if (display == nullptr)
        return false;

    // JUCE creates the component's window as a child of the host's window;
    // it is mapped only once it has its place.
    component.setVisible(false);
    component.addToDesktop(0, hostWindow);
    auto* peer = component.getPeer();
    if (peer == nullptr || peer->getNativeHandle() == nullptr)
    {
        component.removeFromDesktop();
        return false;
    }
    component.setTopLeftPosition(0, 0);
    component.setVisible(true);

    // JUCE's requests go through its own display connection; the host's
    // next requests come through another one.
    juce::X11Symbols::getInstance()->xSync(display, False);
    return true;
}

void wakeForQueuedEvents(juce::Component& component)
{
    ::Display* display = juceDisplay();
    auto* peer = component.getPeer();
    if (display == nullptr || peer == nullptr)
        return;

    auto* xlib = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // Only what Xlib holds already: no reading, so nothing new comes in.
    if (xlib->xEventsQueued(display, QueuedAlready) == 0)
        return;

    // A client message of no type that JUCE knows, for the window's owner.
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = reinterpret_cast<::Window>(peer->getNativeHandle());
    wake.xclient.message_type = XA_INTEGER;
    wake.xclient.format = 32;
    xlib->xSendEvent(display, wake.xclient.window, False, NoEventMask, &wake);
    xlib->xFlush(display);
}
} // namespace HostWindowEmbedding
