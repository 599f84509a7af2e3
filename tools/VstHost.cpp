/*
 * Loads a plug-in binary, creates instances from its entry point and forwards calls to them
 * through function pointers in the effect record. Calls in the other direction land in one static
 * callback, which finds the instance through the record's user field, or through a thread-local
 * pointer while the entry point is still running. The usual order is create, open, resume,
 * process, suspend, close. The library has to outlive its instances, because their function
 * pointers lead into the loaded binary.
 */
#include "tools/VstHost.h"

#include <dlfcn.h>

#include <utility>

namespace ovhost
{
namespace
{
// The instance whose entry-point call is running on this thread: plug-ins
// may call the host before the host has seen their record.
thread_local PluginInstance* instanceBeingCreated = nullptr;
} // namespace

PluginLibrary::PluginLibrary(const std::string& path) : filePath(path)
{
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // plug-in's symbols from resolving those of libraries loaded afterwards.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        // Reading dlerror clears it, so the text is fetched once and kept.
        const char* reason = dlerror();
        throw HostError("cannot load plug-in " + path + ": " + (reason ? reason : "unknown error"));
    }

    for (const char* name : {"VSTPluginMain", "main"})
    {
        if (void* symbol = dlsym(handle, name))
        {
            entry = reinterpret_cast<vst::EntryProc>(symbol);
            break;
        }
    }
    if (entry == nullptr)
    {
        // A constructor that throws gets no destructor call, so the handle is closed here.
        dlclose(handle);
        throw HostError(path + " is not a VST 2.x plug-in: no VSTPluginMain or main");
    }
}

PluginLibrary::~PluginLibrary()
{
    dlclose(handle);
}

//==============================================================================
PluginInstance::PluginInstance(HostSettings hostSettings) : settings(std::move(hostSettings)) {}

std::unique_ptr<PluginInstance> PluginInstance::create(const PluginLibrary& library,
                                                       const HostSettings& settings)
{
    // Owned from the start, so the throw below frees it. The constructor is private, which rules
    // out make_unique.
    std::unique_ptr<PluginInstance> instance(new PluginInstance(settings));

    instanceBeingCreated = instance.get();
    vst::AEffect* effect = library.entryPoint()(hostCallback);
    instanceBeingCreated = nullptr;

    if (effect == nullptr)
        return nullptr;
    if (effect->magic != vst::effectMagic)
        throw HostError(library.path() + " returned a record without the VST magic number");

    // From here on callbacks that pass this record find the instance from other threads too, where
    // the thread-local pointer is null.
    effect->user = instance.get();
    instance->aeffect = effect;
    return instance;
}

PluginInstance::~PluginInstance()
{
    // Runs before the members are destroyed, so callbacks made during effClose can still read the
    // settings and take the lock. After a failed create there is no record and nothing is sent.
    close();
}

void PluginInstance::close()
{
    if (aeffect == nullptr)
        return;
    aeffect->dispatcher(aeffect, vst::effClose, 0, 0, nullptr, 0.0f);
    // Makes a second close do nothing. The other calls use the pointer without a test, so none may
    // follow.
    aeffect = nullptr;
}

std::intptr_t PluginInstance::dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                       void* ptr, float opt)
{
    return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

void PluginInstance::open(float sampleRate, std::int32_t blockSize)
{
    // Stored before effOpen, so a plug-in that asks for the rate or block size while opening gets
    // the new values.
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    dispatch(vst::effOpen);
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(vst::effSetBlockSize, 0, blockSize);
}

void PluginInstance::start(float sampleRate, std::int32_t blockSize)
{
    open(sampleRate, blockSize);
    resume();
}

void PluginInstance::resume()
{
    dispatch(vst::effMainsChanged, 0, 1);
}

void PluginInstance::suspend()
{
    dispatch(vst::effMainsChanged, 0, 0);
}

void PluginInstance::process(float** inputs, float** outputs, std::int32_t sampleFrames)
{
    aeffect->processReplacing(aeffect, inputs, outputs, sampleFrames);
}

void PluginInstance::setParameter(std::int32_t index, float value)
{
    aeffect->setParameter(aeffect, index, value);
}

float PluginInstance::getParameter(std::int32_t index)
{
    return aeffect->getParameter(aeffect, index);
}

std::string PluginInstance::text(std::int32_t opcode, std::int32_t index, std::size_t bufferSize)
{
    // The call passes no size, so bufferSize must cover what the opcode writes. The extra last
    // byte is set to zero again afterwards, so the string ends inside the buffer even if the
    // plug-in filled all bufferSize bytes.
    std::vector<char> buffer(bufferSize + 1, '\0');
    dispatch(opcode, index, 0, buffer.data());
    buffer.back() = '\0';
    return buffer.data();
}

std::vector<char> PluginInstance::getChunk(bool currentProgramOnly)
{
    void* data = nullptr;
    const auto size = dispatch(vst::effGetChunk, currentProgramOnly ? 1 : 0, 0, &data);
    if (size <= 0 || data == nullptr)
        return {};
    // The memory belongs to the plug-in, so the bytes are copied out before another call can
    // change them.
    const auto* bytes = static_cast<const char*>(data);
    return {bytes, bytes + size};
}

std::intptr_t PluginInstance::setChunk(const std::vector<char>& chunk, bool currentProgramOnly)
{
    // Hosts hand over memory they own; the plug-in only reads it.
    auto copy = chunk;
    // The copy lives until the dispatcher returns. An empty chunk goes as a null pointer with size
    // 0.
    return dispatch(vst::effSetChunk, currentProgramOnly ? 1 : 0,
                    static_cast<std::intptr_t>(copy.size()), copy.empty() ? nullptr : copy.data());
}

std::intptr_t PluginInstance::canDo(const char* capability)
{
    return dispatch(vst::effCanDo, 0, 0, const_cast<char*>(capability));
}

std::optional<vst::ERect> PluginInstance::editorRect()
{
    vst::ERect* rect = nullptr;
    if (dispatch(vst::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
        return std::nullopt;
    return *rect;
}

bool PluginInstance::openEditor(unsigned long window, void* display)
{
    return dispatch(vst::effEditOpen, 0, reinterpret_cast<std::intptr_t>(display),
                    reinterpret_cast<void*>(window)) == 1;
}

void PluginInstance::idleEditor()
{
    dispatch(vst::effEditIdle);
}

void PluginInstance::closeEditor()
{
    dispatch(vst::effEditClose);
}

std::vector<AutomationEvent> PluginInstance::automation() const
{
    const std::lock_guard lock(automationLock);
    return automationEvents;
}

void PluginInstance::clearAutomation()
{
    const std::lock_guard lock(automationLock);
    automationEvents.clear();
}

//==============================================================================
std::intptr_t PluginInstance::hostCallback(vst::AEffect* effect, std::int32_t opcode,
                                           std::int32_t index, std::intptr_t, void*, float opt)
{
    auto* instance = effect != nullptr && effect->user != nullptr
                         ? static_cast<PluginInstance*>(effect->user)
                         : instanceBeingCreated;
    // Without an instance only the version can be answered, such as for a call from a second
    // thread during creation.
    if (instance == nullptr)
        return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
    return instance->answerHost(opcode, index, opt);
}

std::intptr_t PluginInstance::answerHost(std::int32_t opcode, std::int32_t index, float opt)
{
    switch (opcode)
    {
    case vst::audioMasterAutomate:
    {
        const std::lock_guard lock(automationLock);
        // Callbacks run on the plug-in's calling thread, so this id is the thread that sent the
        // change.
        automationEvents.push_back({index, opt, std::this_thread::get_id()});
        return 0;
    }
    case vst::audioMasterVersion:
        return settings.vstVersion;
    case vst::audioMasterGetSampleRate:
        // The answer is an integer, so a fraction of the rate is cut off: 44100.5 becomes 44100.
        return static_cast<std::intptr_t>(settings.sampleRate);
    case vst::audioMasterGetBlockSize:
        return settings.blockSize;
    default:
        return 0;
    }
}
} // namespace ovhost
