#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's old-style look, shared by every editor of the process and owned by
// none: the first editor creates it, each editor makes it the default. It
// goes when JUCE shuts down (the plug-in may start JUCE again later, and the
// next first editor then creates a new one). It also matches the fonts the
// panel names by family to the ones installed, so every label shows text.
class EditorLookAndFeel final : public juce::LookAndFeel_V1, private juce::DeletedAtShutdown
{
public:
    // The process's object, created on the first call after JUCE started.
    // Message thread only.
    static EditorLookAndFeel& getShared();

    // Whether the process's object exists (for tests).
    static bool exists() noexcept;

    ~EditorLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

private:
    EditorLookAndFeel() = default;
};
