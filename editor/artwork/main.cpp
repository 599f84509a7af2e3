// ov_artwork <dir> [--preview <preview dir>]: draws the editor's six images
// into <dir> as <name>.png; with --preview also the composites to look at.

#include "editor/artwork/BackgroundArt.h"
#include "editor/artwork/ListenerStripArt.h"
#include "editor/artwork/OverlayArt.h"
#include "editor/artwork/PngFiles.h"
#include "editor/artwork/Preview.h"
#include "editor/artwork/SwitchArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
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
    if (argc != 2 && !(argc == 4 && juce::String(argv[2]) == "--preview"))
    {
        std::cerr << "usage: ov_artwork <dir> [--preview <preview dir>]\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;

    const auto directory = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (!directory.createDirectory())
    {
        std::cerr << "ov_artwork: cannot create " << directory.getFullPathName() << "\n";
        return 1;
    }

    const artwork::Artwork art{artwork::drawBackground(),   artwork::drawListenerStrip(),
                               artwork::drawInfoOverlay(),  artwork::drawInputSwitch(),
                               artwork::drawStereoSwitch(), artwork::drawPowerSwitch()};
    const std::pair<const char*, const juce::Image*> files[] = {
        {"backgroundImage", &art.background},     {"listenerStripImage", &art.listenerStrip},
        {"infoOverlayImage", &art.infoOverlay},   {"inputSwitchImage", &art.inputSwitch},
        {"stereoSwitchImage", &art.stereoSwitch}, {"powerSwitchImage", &art.powerSwitch}};

    bool written = true;
    for (const auto& [name, image] : files)
        written = write(*image, directory.getChildFile(juce::String(name) + ".png")) && written;

    if (argc == 4)
    {
        const auto previews = juce::File::getCurrentWorkingDirectory().getChildFile(argv[3]);
        written =
            previews.createDirectory() &&
            write(artwork::drawPreviewAtRest(art), previews.getChildFile("atRest.png")) &&
            write(artwork::drawPreviewSwitchedOn(art), previews.getChildFile("switchedOn.png")) &&
            write(artwork::drawPreviewInfoPage(art), previews.getChildFile("infoPage.png")) &&
            written;
    }
    return written ? 0 : 1;
}
