#pragma once

#include "plugin/vst/HostKeyboardFocus.h"
#include "plugin/vst/JuceRuntime.h"
#include "plugin/vst/VstInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

// The processor's editor as the host handles it through the editor opcodes:
// created for the host's size query or when the host opens its window,
// embedded in that window, idled by the host, and deleted when the host
// closes the window or the plug-in. The host calls all of these on its
// editor thread, which becomes JUCE's message thread for each call and stays
// so while an editor exists, so the editor is created, driven and deleted
// there. The adapter deletes it before the processor.
class HostedEditor final
{
public:
    explicit HostedEditor(juce::AudioProcessor& processor) noexcept;
    ~HostedEditor();

    HostedEditor(const HostedEditor&) = delete;
    HostedEditor& operator=(const HostedEditor&) = delete;

    // The editor's rectangle (top 0, left 0, bottom its height, right its
    // width), creating the editor if there is none. The rectangle stays
    // valid until the next call or close; null when no editor can be made.
    vst::ERect* getRect();

    // Replaces any editor held with a new one shown in the host's window.
    // False, holding no editor, when none could be made or embedded.
    bool open(void* hostWindow);

    void close();

    // Runs JUCE's pending messages on the calling thread while an editor
    // exists, keeping the keyboard focus with the host unless a text field
    // of the editor takes typing, and seeing that no X event waits unserved
    // until the next call; otherwise nothing.
    void idle();

private:
    bool createIfNeeded();
    void deleteEditor();

    juce::AudioProcessor& processor;

    // Taken while an editor exists: the host's thread drives JUCE's loop.
    std::optional<JuceRuntime::HostDrivenLoop> hostLoop;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // While the editor is shown in the host's window.
    std::optional<HostKeyboardFocus> keyboardFocus;
    vst::ERect rect{};
};
