// The editor's tests run on JUCE's message thread (this one), with the
// editor's look-and-feel as the default, as in the plug-in.
#include "editor/EditorLookAndFeel.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
// JUCE installs its X error handler only in standalone applications. The
// tests' windows live on an Xvfb display without a window manager, where
// JUCE asks for properties that only a window manager defines (WM_STATE);
// Xlib's default handler would end the process on the first such error.
// Ignore X errors, as JUCE's own handler does.
int ignoreXError(void*, void*)
{
    return 0;
}

void ignoreXErrors()
{
    using Handler = int (*)(void*, void*);
    using SetHandler = Handler (*)(Handler);
    if (void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
        if (auto* setHandler = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler")))
            setHandler(ignoreXError);
}
} // namespace

int main(int argc, char** argv)
{
    ignoreXErrors();
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::LookAndFeel::setDefaultLookAndFeel(&EditorLookAndFeel::getShared());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
