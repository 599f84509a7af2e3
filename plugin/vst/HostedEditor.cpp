/*
 * Creates, shows, drives and deletes the processor's editor on the thread the host calls from. The
 * editor changes only in createIfNeeded and deleteEditor, which take and drop hostLoop along with
 * it, so the host's thread drives JUCE's loop while an editor exists. getRect, open and close also
 * hold a loop of their own, which spans the moments before hostLoop is taken and after it is
 * dropped.
 */
#include "plugin/vst/HostedEditor.h"

#include "plugin/vst/HostWindowEmbedding.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
std::int16_t toRectCoordinate(int value) noexcept
{
    // Clamped before narrowing: 40000 becomes 32767 instead of wrapping to a negative coordinate.
    return static_cast<std::int16_t>(
        std::clamp<int>(value, 0, std::numeric_limits<std::int16_t>::max()));
}
} // namespace

HostedEditor::HostedEditor(juce::AudioProcessor& owner) noexcept : processor(owner) {}

HostedEditor::~HostedEditor()
{
    close();
}

vst::ERect* HostedEditor::getRect()
{
    const JuceRuntime::HostDrivenLoop onThisThread;
    if (!createIfNeeded())
        return nullptr;

    rect = {0, 0, toRectCoordinate(editor->getHeight()), toRectCoordinate(editor->getWidth())};
    return &rect;
}

bool HostedEditor::open(void* hostWindow)
{
    if (hostWindow == nullptr)
        return false;

    // Held across the replacement, so the plug-in's own message thread is
    // not started and stopped again in between.
    const JuceRuntime::HostDrivenLoop onThisThread;

    // A window the host opens always gets a new editor.
    deleteEditor();
    if (!createIfNeeded())
        return false;

    if (!HostWindowEmbedding::embed(*editor, hostWindow))
    {
        deleteEditor();
        return false;
    }
    keyboardFocus.emplace(*editor);
    return true;
}

void HostedEditor::close()
{
    if (editor == nullptr)
        return;

    const JuceRuntime::HostDrivenLoop onThisThread;
    deleteEditor();
}

void HostedEditor::idle()
{
    if (!hostLoop.has_value())
        return;

    if (keyboardFocus.has_value())
        keyboardFocus->beforeDispatch();
    hostLoop->dispatchPendingMessages();
    if (keyboardFocus.has_value())
        keyboardFocus->afterDispatch();
    HostWindowEmbedding::wakeForQueuedEvents(*editor);
}

bool HostedEditor::createIfNeeded()
{
    if (editor != nullptr)
        return true;

    // Taken first, since the editor must be created on JUCE's message thread; both failure paths
    // below give it back.
    hostLoop.emplace();
    try
    {
        editor.reset(processor.createEditorIfNeeded());
    }
    catch (...)
    {
        hostLoop.reset();
        throw;
    }

    if (editor == nullptr)
    {
        hostLoop.reset();
        return false;
    }
    return true;
}

void HostedEditor::deleteEditor()
{
    if (editor == nullptr)
        return;

    // The order matters: the focus helper was built on the editor, the processor is told while the
    // editor still exists, and the loop goes last so that the deletion runs on the message thread.
    keyboardFocus.reset();
    processor.editorBeingDeleted(editor.get());
    editor.reset();
    hostLoop.reset();
}
