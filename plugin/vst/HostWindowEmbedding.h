#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Puts a component into a host's X11 window and keeps its X events moving:
// the platform-specific steps of showing the editor (the keyboard focus has
// HostKeyboardFocus). Message thread only.

// Xlib's connection type, declared as Xlib declares it.
struct _XDisplay;

namespace HostWindowEmbedding
{
// JUCE's connection to the X server; null when it has none.
_XDisplay* juceDisplay();

// Makes the component a child window of the host's window (an X11 Window
// id passed as a pointer, as effEditOpen carries it), at its top left
// corner, shown. Returns once the X server has the window mapped there, so
// the host may move or resize its own window at once. False, with nothing
// left on the desktop, when JUCE has no X display or no window was made.
bool embed(juce::Component& component, void* hostWindow);

// JUCE serves its X connection when the connection becomes readable, but
// Xlib also takes in the events that arrive with a reply JUCE waits for
// outside that (its repaints do); those then lie in Xlib's queue until more
// arrive, so a click or typed keys would wait for the pointer's next move.
// Called after JUCE's messages have been dispatched: when any lie there,
// sends the component's window an event JUCE ignores, whose arrival makes
// the next dispatch serve them all.
void wakeForQueuedEvents(juce::Component& component);
} // namespace HostWindowEmbedding
