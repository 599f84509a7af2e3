#pragma once

// The renderer's command line.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ovrender
{
// A command line that cannot be run; the message is one line.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ParameterSetting
{
    std::string name;
    float value;
};

struct RenderOptions
{
    std::string pluginPath;
    std::optional<std::string> inputPath; // none: the built-in test signal
    std::string outputPath;
    std::vector<ParameterSetting> parameters; // in command-line order
    std::optional<std::string> bankPath;
    std::optional<int> program;
    std::optional<std::string> presetPath;
    double tailSeconds = 3.0;
    bool showHelp = false;
};

inline constexpr int lastProgram = 127;

// Throws UsageError. Without --plugin the given default is used.
RenderOptions parseRenderArguments(const std::vector<std::string_view>& arguments,
                                   const std::string& defaultPluginPath);

std::string renderUsage();
} // namespace ovrender
