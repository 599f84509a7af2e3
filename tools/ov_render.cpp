// ov-render: renders audio through the plug-in binary like a VST 2.x host.

#include "tools/Render.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#ifndef OV_DEFAULT_PLUGIN_PATH
#define OV_DEFAULT_PLUGIN_PATH "OV-Reverb-VX.so"
#endif

namespace
{
// Compared with the expected length: 9.9 shows no progress, 10.0 does.
constexpr double longRenderSeconds = 10.0;

// One line on the terminal for long renders, rewritten as the percentage
// grows; closed with a newline when it goes.
class ProgressLine final
{
public:
    ProgressLine() = default;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    ~ProgressLine()
    {
        // Still -1 when nothing was printed, so short renders leave no blank line. After an
        // exception this runs before main's handler prints, so the error starts on its own line.
        if (lastPercent >= 0)
            std::fputs("\n", stderr);
    }

    void update(double done, double expected)
    {
        if (expected < longRenderSeconds)
            return;
        // Cut down, not rounded: 11.99 of 12.0 gives 99. The check above also keeps zero from
        // being the divisor.
        const int percent = static_cast<int>(100.0 * done / expected);
        if (percent == lastPercent)
            return;
        lastPercent = percent;
        // The carriage return overwrites the previous text; the fixed width of three keeps the
        // line's length steady up to 100%.
        std::fprintf(stderr, "\rov-render: rendering %3d%%", percent);
        std::fflush(stderr);
    }

private:
    int lastPercent = -1;
};
} // namespace

int main(int argc, char** argv)
{
    try
    {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        const auto options = ovrender::parseRenderArguments(arguments, OV_DEFAULT_PLUGIN_PATH);
        if (options.showHelp)
        {
            std::fputs(ovrender::renderUsage().c_str(), stdout);
            return 0;
        }

        ovrender::RenderSummary summary;
        {
            // This scope ends the progress line before the summary is printed. The callback holds
            // a reference to it, so it must outlive the render.
            ProgressLine progressLine;
            ovrender::ProgressCallback progress;
            // When stderr is redirected the callback stays empty, keeping carriage returns out of
            // logs.
            if (isatty(STDERR_FILENO) != 0)
                progress = [&progressLine](double done, double expected)
                { progressLine.update(done, expected); };
            summary = ovrender::render(options, progress);
        }
        std::fputs(ovrender::describe(summary).c_str(), stdout);
        return 0;
    }
    catch (const ovrender::UsageError& error)
    {
        std::fprintf(stderr, "ov-render: %s (see --help)\n", error.what());
        return 2;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "ov-render: %s\n", error.what());
        return 1;
    }
}
