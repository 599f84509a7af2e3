/*
 * Turns the renderer's command line into RenderOptions, or throws UsageError with a message that
 * quotes the offending text. A single loop walks the arguments, and options with a value take the
 * next argument and move the index past it. Numbers go through one strict parser before their
 * range is checked. Files and parameter names are not looked at here; that is left to the
 * rendering, which knows the plug-in.
 */
#include "tools/RenderOptions.h"

#include <charconv>
#include <cmath>

namespace ovrender
{
namespace
{
// The whole text must be a finite decimal number.
std::optional<double> parseNumber(std::string_view text)
{
    double value = 0.0;
    const auto* end = text.data() + text.size();
    // from_chars ignores the locale and skips neither leading spaces nor a plus sign, so " 1" and
    // "+1" fail. It stops at the first character it cannot use: "0,5" yields 0 with stop at the
    // comma, which the end check rejects. It does accept "inf" and "nan", hence the test for a
    // finite value.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ParameterSetting parseParameter(std::string_view setting)
{
    // Splits at the first equals sign, so "A=1=2" has the name "A" and the value "1=2", which then
    // fails as a number. An empty name is refused here, an empty value by parseNumber.
    const auto equals = setting.find('=');
    if (equals == std::string_view::npos || equals == 0)
        throw UsageError("--param needs NAME=VALUE, got '" + std::string(setting) + "'");

    const auto name = setting.substr(0, equals);
    const auto valueText = setting.substr(equals + 1);
    const auto value = parseNumber(valueText);
    if (!value)
        throw UsageError("value of parameter '" + std::string(name) + "' is not a number: '" +
                         std::string(valueText) + "'");
    // Checked as a double, before narrowing to float could round a value just above 1 down to it.
    if (*value < 0.0 || *value > 1.0)
        throw UsageError("value of parameter '" + std::string(name) +
                         "' must be between 0 and 1, got " + std::string(valueText));
    return {std::string(name), static_cast<float>(*value)};
}
} // namespace

RenderOptions parseRenderArguments(const std::vector<std::string_view>& arguments,
                                   const std::string& defaultPluginPath)
{
    RenderOptions options;
    // Set before the loop so that --plugin can replace it.
    options.pluginPath = defaultPluginPath;

    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const auto argument = arguments[i];
        // Captures the loop index by reference and advances it, so the value is not read again as
        // an option. The value is taken as it stands, even with a leading dash: "--tail -1" gets
        // as far as the range check and fails there.
        const auto nextValue = [&]() -> std::string_view
        {
            if (i + 1 >= arguments.size())
                throw UsageError(std::string(argument) + " needs a value");
            return arguments[++i];
        };

        if (argument == "-h" || argument == "--help")
            options.showHelp = true;
        else if (argument == "-o" || argument == "--output")
            options.outputPath = nextValue();
        else if (argument == "-p" || argument == "--param")
            options.parameters.push_back(parseParameter(nextValue()));
        else if (argument == "--preset")
            options.presetPath = nextValue();
        else if (argument == "--bank")
            options.bankPath = nextValue();
        else if (argument == "--program")
        {
            const auto text = nextValue();
            const auto number = parseNumber(text);
            // The text is parsed as a double, so "5.0" and "1e1" are accepted as 5 and 10, while
            // "2.5" differs from its floor and fails. The range check also keeps the cast to int
            // below within bounds.
            if (!number || *number != std::floor(*number) || *number < 0 || *number > lastProgram)
                throw UsageError("--program needs a whole number from 0 to 127, got '" +
                                 std::string(text) + "'");
            options.program = static_cast<int>(*number);
        }
        else if (argument == "--tail")
        {
            const auto text = nextValue();
            const auto seconds = parseNumber(text);
            // Both limits are allowed; 0 ends the output with the input.
            if (!seconds || *seconds < 0.0 || *seconds > 3600.0)
                throw UsageError("--tail needs a number of seconds from 0 to 3600, got '" +
                                 std::string(text) + "'");
            options.tailSeconds = *seconds;
        }
        else if (argument == "--plugin")
            options.pluginPath = nextValue();
        else if (argument.size() > 1 && argument.front() == '-')
            throw UsageError("unknown option " + std::string(argument));
        else if (options.inputPath)
            throw UsageError("more than one input file: " + *options.inputPath + " and " +
                             std::string(argument));
        else
            options.inputPath = std::string(argument);
    }

    // Checked after the loop because --output may stand anywhere. Asking for help lifts this
    // demand, but not the errors thrown for other arguments, since --help does not stop the loop.
    // An empty file name given to --output is caught here too.
    if (!options.showHelp && options.outputPath.empty())
        throw UsageError("no output file: give one with --output FILE.wav");
    return options;
}

std::string renderUsage()
{
    // The default tail of 3 seconds and the program range are written out by hand, so they must be
    // kept in step with RenderOptions and lastProgram. The order of state described near the end
    // is the one render() follows.
    return "usage: ov-render [options] [INPUT.wav] --output OUTPUT.wav\n"
           "\n"
           "Renders a WAV file through the OV-Reverb VX plug-in, loaded like a VST 2.x host\n"
           "loads it. Without INPUT it renders a built-in dry test signal (clicks and short\n"
           "noise bursts). A mono input feeds both plug-in inputs; the output is stereo\n"
           "32-bit float at the input's sample rate.\n"
           "\n"
           "  -o, --output FILE       the WAV file to write\n"
           "  -p, --param NAME=VALUE  set a parameter (0 to 1) by the name the plug-in\n"
           "                          reports, e.g. Decay=0.8 or Dry-Wet=0.3; repeatable\n"
           "      --bank FILE         load a bank chunk saved from the plug-in\n"
           "      --program N         then select program N (0 to 127)\n"
           "      --preset FILE       load a program chunk saved from the plug-in\n"
           "      --tail SECONDS      keep rendering this long after the input (default 3)\n"
           "      --plugin FILE       the plug-in binary (default: the one built with this\n"
           "                          tool)\n"
           "  -h, --help              show this text\n"
           "\n"
           "State is applied in this order: bank, program, preset, parameters. The summary\n"
           "gives the output's peak and RMS level and the length of the tail: how long\n"
           "the output takes to fall 60 dB below its peak after the input has.\n";
}
} // namespace ovrender
