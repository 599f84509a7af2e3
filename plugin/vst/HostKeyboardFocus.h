#pragma once

#include "plugin/vst/HostWindowEmbedding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The X keyboard focus and the keys of an editor embedded in a host's
// window. JUCE takes the X focus for its window on every mouse press and
// has the keys typed over its window sent to it, so a click on the panel
// would take the keyboard from the host, and the host's shortcuts would not
// work while the pointer rests on the panel. Here the editor holds the
// focus and gets the keys only while one of its text fields has JUCE's
// keyboard focus (JUCE takes the X focus itself when a field opens); at any
// other time the focus goes back to the window that held it before.
//
// The host's events reach JUCE only when a host idles an editor, so the two
// calls around each dispatch see the changes JUCE makes (with several
// editors open, the dispatch of one also serves the others' windows, which
// then hand back the focus at their own next idle). The focus is read and
// set through a display connection of this object's own: a reply read on
// JUCE's connection would also take in the events that came with it, where
// JUCE's loop, which waits for the connection to become readable, would not
// see them. Message thread only, for an editor shown in a host's window; the
// editor outlives this object.
class HostKeyboardFocus final
{
public:
    explicit HostKeyboardFocus(juce::Component& editor);
    // Hands the focus back if the editor still holds it.
    ~HostKeyboardFocus();

    HostKeyboardFocus(const HostKeyboardFocus&) = delete;
    HostKeyboardFocus& operator=(const HostKeyboardFocus&) = delete;

    // Before JUCE dispatches the host's events: remembers the window that
    // holds the focus, unless it is a window of JUCE's.
    void beforeDispatch();
    // After: the keys while a text field takes them; otherwise the focus
    // back to the window remembered, if the editor took it.
    void afterDispatch();

private:
    struct CloseConnection
    {
        void operator()(_XDisplay* connection) const noexcept;
    };

    void handBack();
    void selectKeys(bool selected);
    void dropEvents();

    juce::Component& editor;
    // Null when it cannot be opened: then nothing here does anything.
    std::unique_ptr<_XDisplay, CloseConnection> connection;
    // X11 ids (Window is an unsigned long), so that no X header is needed.
    unsigned long editorWindow = 0;
    // JUCE's event mask on its window, which only JUCE's own connection can
    // change.
    long editorEvents = 0;
    // The focus before the editor took it: the window (or PointerRoot or
    // None), how it reverts, and its ancestors up to the root window, by
    // which the hand-back checks that it is still where it was.
    bool holderKnown = false;
    unsigned long holder = 0;
    int holderRevertsTo = 0;
    std::vector<unsigned long> holderAncestors;
    // JUCE's window selects the keys when it is made.
    bool keysSelected = true;
};
