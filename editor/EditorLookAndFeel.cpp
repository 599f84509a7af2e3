#include "editor/EditorLookAndFeel.h"

#include "editor/FontMatching.h"

namespace
{
EditorLookAndFeel* editorLookAndFeel = nullptr; // owned by JUCE's shutdown list
} // namespace

EditorLookAndFeel& EditorLookAndFeel::getShared()
{
    if (editorLookAndFeel == nullptr)
    {
        // JUCE's shutdown deletes its objects newest first: with the desktop
        // made before this object, the default can still be reset when this
        // object goes.
        juce::Desktop::getInstance();
        editorLookAndFeel = new EditorLookAndFeel();
    }
    return *editorLookAndFeel;
}

bool EditorLookAndFeel::exists() noexcept
{
    return editorLookAndFeel != nullptr;
}

EditorLookAndFeel::~EditorLookAndFeel()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    if (editorLookAndFeel == this)
        editorLookAndFeel = nullptr;
}

juce::Typeface::Ptr EditorLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    return juce::LookAndFeel_V1::getTypefaceForFont(FontMatching::withMatchedTypeface(font));
}
