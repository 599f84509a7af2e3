// JUCE's X11 declarations (its window system and its loaded Xlib entry
// points) are only visible with this switch; they stay inside this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "plugin/vst/HostWindowEmbedding.h"

namespace HostWindowEmbedding
{
bool embed(juce::Component& component, void* hostWindow)
{
    if (hostWindow == nullptr)
        return false;

    auto* windowSystem = juce::XWindowSystem::getInstance();
    ::Display* display = windowSystem->isX11Available() ? windowSystem->getDisplay() : nullptr;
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
} // namespace HostWindowEmbedding
