// ov_artwork <dir>: draws the editor's six images into <dir> as <name>.png.
// To see them in place, make the editor's screenshot from the built plug-in
// (tools/ov_editor_shot.cpp).

#include "editor/artwork/BackgroundArt.h"
#include "editor/artwork/ListenerStripArt.h"
#include "editor/artwork/OverlayArt.h"
#include "editor/artwork/PngFiles.h"
#include "editor/artwork/SwitchArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Reports one file's outcome: its size on standard output, or the fault on standard error and
// false, which main turns into its exit code.
bool write(const juce::Image& image, const juce::File& file)
{
    const auto fault = artwork::writePng(image, file);
    if (fault.isNotEmpty())
    {
        std::cerr << "ov_artwork: " << file.getFullPathName() << ": " << fault << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << ": " << image.getWidth() << " x " << image.getHeight()
              << ", " << file.getSize() << " bytes\n";
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: ov_artwork <dir>\n";
        return 2;
    }
    // Declared before the images and so destroyed after them: JUCE stays initialised as long as
    // they exist.
    const juce::ScopedJuceInitialiser_GUI juce;

    // A relative argument counts from the working directory; an absolute one is taken as it
    // stands.
    const auto directory = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (!directory.createDirectory())
    {
        std::cerr << "ov_artwork: cannot create " << directory.getFullPathName() << "\n";
        return 1;
    }

    // All six images are drawn here, before the first file is written.
    const std::pair<const char*, juce::Image> files[] = {
        {"backgroundImage", artwork::drawBackground()},
        {"listenerStripImage", artwork::drawListenerStrip()},
        {"infoOverlayImage", artwork::drawInfoOverlay()},
        {"inputSwitchImage", artwork::drawInputSwitch()},
        {"stereoSwitchImage", artwork::drawStereoSwitch()},
        {"powerSwitchImage", artwork::drawPowerSwitch()}};

    bool written = true;
    // write stands to the left of &&, so a failure does not stop the rest: if the second file
    // fails, the others are still tried and the exit code is 1.
    for (const auto& [name, image] : files)
        written = write(image, directory.getChildFile(juce::String(name) + ".png")) && written;

    return written ? 0 : 1;
}
