#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Puts a component into a host's X11 window: the one platform-specific
// step of showing the editor. Message thread only.
namespace HostWindowEmbedding
{
// Makes the component a child window of the host's window (an X11 Window
// id passed as a pointer, as effEditOpen carries it), at its top left
// corner, shown. Returns once the X server has the window mapped there, so
// the host may move or resize its own window at once. False, with nothing
// left on the desktop, when JUCE has no X display or no window was made.
bool embed(juce::Component& component, void* hostWindow);
} // namespace HostWindowEmbedding
