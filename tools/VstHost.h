#pragma once

// A small VST 2.x host: loads a plug-in binary the way Linux hosts do
// (dlopen, then the "VSTPluginMain" or "main" entry point) and drives its
// instances only through the effect record and the dispatcher. Used by the
// integration tests, the renderer and the benchmark.

#include "plugin/vst/VstInterface.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ovhost
{
class HostError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A loaded plug-in binary; unloaded when the object goes.
class PluginLibrary final
{
public:
    // Throws HostError when the file cannot be loaded or has no entry point.
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();

    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    vst::EntryProc entryPoint() const noexcept { return entry; }
    const std::string& path() const noexcept { return filePath; }

private:
    std::string filePath;
    void* handle = nullptr;
    vst::EntryProc entry = nullptr;
};

// What the host tells a plug-in that asks.
struct HostSettings
{
    std::intptr_t vstVersion = vst::kVstVersion;
    float sampleRate = 44100.0f;
    std::int32_t blockSize = 512;
};

// One audioMasterAutomate call received from the plug-in, with the thread
// it came on.
struct AutomationEvent
{
    std::int32_t index;
    float value;
    std::thread::id thread;

    bool operator==(const AutomationEvent&) const = default;
};

// One plug-in instance. Closed (effClose) when the object goes, unless the
// test closed it already.
class PluginInstance final
{
public:
    // Null when the plug-in's entry point returns no effect.
    static std::unique_ptr<PluginInstance> create(const PluginLibrary& library,
                                                  const HostSettings& settings = {});
    ~PluginInstance();

    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    vst::AEffect& effect() noexcept { return *aeffect; }

    std::intptr_t dispatch(std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f);

    // effOpen, sample rate and block size: what hosts do before they
    // restore state and resume.
    void open(float sampleRate, std::int32_t blockSize);
    // open, then resume.
    void start(float sampleRate, std::int32_t blockSize);
    void resume();
    void suspend();

    void process(float** inputs, float** outputs, std::int32_t sampleFrames);

    void setParameter(std::int32_t index, float value);
    float getParameter(std::int32_t index);

    // A text query into a zeroed buffer of bufferSize bytes.
    std::string text(std::int32_t opcode, std::int32_t index = 0, std::size_t bufferSize = 256);

    std::vector<char> getChunk(bool currentProgramOnly);
    std::intptr_t setChunk(const std::vector<char>& chunk, bool currentProgramOnly);

    std::intptr_t canDo(const char* capability);

    // The editor opcodes, called on the thread that acts as the host's
    // editor thread. The rectangle is the plug-in's answer to
    // effEditGetRect, or nothing when it answers 0 or gives no rectangle.
    std::optional<vst::ERect> editorRect();
    // effEditOpen with an X11 Window id; the Display may go in the value,
    // as some hosts pass it. True when the plug-in answers 1.
    bool openEditor(unsigned long window, void* display = nullptr);
    void idleEditor();
    void closeEditor();

    // effClose; the record is invalid afterwards.
    void close();

    // The automation calls received so far; safe from any thread.
    std::vector<AutomationEvent> automation() const;
    void clearAutomation();

private:
    explicit PluginInstance(HostSettings settings);

    static std::intptr_t hostCallback(vst::AEffect* effect, std::int32_t opcode, std::int32_t index,
                                      std::intptr_t value, void* ptr, float opt);
    std::intptr_t answerHost(std::int32_t opcode, std::int32_t index, float opt);

    HostSettings settings;
    vst::AEffect* aeffect = nullptr;

    mutable std::mutex automationLock;
    std::vector<AutomationEvent> automationEvents;
};
} // namespace ovhost
