// ov-editor-shot: opens the plug-in's editor in an X11 window the way a
// host does, idles it until the picture settles and writes what the window
// shows as a PNG file. Optionally clicks the info button and writes the
// panel with its information overlay too. Needs an X display; for the
// committed screenshot run it under xvfb-run.

#include "tools/PngFile.h"
#include "tools/VstHost.h"
#include "tools/X11HostWindow.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#ifndef OV_DEFAULT_PLUGIN_PATH
#error "OV_DEFAULT_PLUGIN_PATH must name the built plug-in binary"
#endif

namespace
{
// The panel's info button, 45, 166, 130 x 55: its middle.
constexpr int infoButtonX = 45 + 65;
constexpr int infoButtonY = 166 + 27;

// A host idles its editors some tens of times a second.
constexpr auto idleInterval = std::chrono::milliseconds(20);
constexpr int minimumIdles = 10;
constexpr int maximumIdles = 250;

struct Options
{
    std::string pluginPath = OV_DEFAULT_PLUGIN_PATH;
    std::string output;
    std::optional<std::string> overlayOutput;
};

void printUsage(std::ostream& out)
{
    out << "usage: ov-editor-shot [--plugin PLUGIN.so] [--overlay OVERLAY.png] OUTPUT.png\n"
           "Opens the plug-in's editor in an X11 window, idles it and writes the\n"
           "window's picture to OUTPUT.png; with --overlay also the panel after a\n"
           "click on its info button. Needs an X display (e.g. under xvfb-run).\n";
}

std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if ((argument == "--plugin" || argument == "--overlay") && i + 1 < argc)
        {
            (argument == "--plugin" ? options.pluginPath : options.overlayOutput.emplace()) =
                argv[++i];
        }
        else if (!argument.empty() && argument[0] != '-' && options.output.empty())
            options.output = argument;
        else
            return std::nullopt;
    }
    if (options.output.empty())
        return std::nullopt;
    return options;
}

// Idles the editor until two pictures in a row are the same (after a few
// idles, so that the first paint has happened), or for at most a bound.
ovhost::WindowImage settle(ovhost::PluginInstance& plugin, ovhost::X11HostWindow& window)
{
    std::optional<ovhost::WindowImage> last;
    for (int idle = 0;; ++idle)
    {
        plugin.idleEditor();
        std::this_thread::sleep_for(idleInterval);
        if (idle < minimumIdles)
            continue;
        auto picture = window.capture();
        if ((last.has_value() && last->pixels() == picture.pixels()) || idle >= maximumIdles)
            return picture;
        last = std::move(picture);
    }
}

int run(const Options& options)
{
    ovhost::XErrorLog::install();

    // Before the plug-in: the window prepares the display for it. Sized
    // once the editor's rectangle is known.
    ovhost::X11HostWindow window(1, 1, 0x000000);

    ovhost::PluginLibrary library(options.pluginPath);
    auto plugin = ovhost::PluginInstance::create(library);
    if (plugin == nullptr)
        throw ovhost::HostError(options.pluginPath + " gave no plug-in instance");
    plugin->open(44100.0f, 512);

    const auto rect = plugin->editorRect();
    if (!rect.has_value())
        throw ovhost::HostError("the plug-in has no editor to show");
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    window.resize(width, height);

    if (!plugin->openEditor(window.window()))
        throw ovhost::HostError("the plug-in did not open its editor");

    ovhost::writePng(options.output, settle(*plugin, window));
    std::cout << "wrote " << options.output << " (" << width << " x " << height << ")\n";

    if (options.overlayOutput.has_value())
    {
        window.click(infoButtonX, infoButtonY);
        // Away from the panel's controls, so nothing shows a hover state.
        window.movePointer(width - 1, height - 1);
        ovhost::writePng(*options.overlayOutput, settle(*plugin, window));
        std::cout << "wrote " << *options.overlayOutput << '\n';
    }

    plugin->closeEditor();
    plugin->close();

    for (const auto& error : ovhost::XErrorLog::errors())
        std::cerr << error << '\n';
    return ovhost::XErrorLog::errors().empty() ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        printUsage(std::cout);
        return 0;
    }
    const auto options = parse(argc, argv);
    if (!options.has_value())
    {
        printUsage(std::cerr);
        return 2;
    }

    try
    {
        return run(*options);
    }
    catch (const std::exception& e)
    {
        std::cerr << "ov-editor-shot: " << e.what() << '\n';
        return 1;
    }
}
