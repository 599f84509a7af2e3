// The editor's tests run on JUCE's message thread (this one), with the
// editor's look-and-feel as the default, as in the plug-in.
#include "editor/EditorLookAndFeel.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::LookAndFeel::setDefaultLookAndFeel(&EditorLookAndFeel::getShared());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
