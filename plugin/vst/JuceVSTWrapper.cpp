/*
 * Turns the host's calls on the effect record into calls on the processor and its editor. The
 * static callbacks find the wrapper through the record's object pointer; the dispatcher then
 * routes an opcode to the state, editor or text handlers and keeps exceptions from reaching the
 * host. Sample rate and block size are only stored when the host sets them, and resume hands them
 * to the processor. Audio arrives through processReplacing, which resumes by itself when the host
 * has not done so, and gives silence when it cannot process. The wrapper owns the record, so both
 * end together at effClose.
 */
#include "plugin/vst/JuceVSTWrapper.h"

#include "plugin/PluginIdentity.h"
#include "plugin/vst/HostText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace
{
// Stands in during resume when the stored rate is not a positive number.
constexpr double fallbackSampleRate = 44100.0;

// Gives null for a null record as well as for one whose object is not set, so callers need a
// single test.
JuceVSTWrapper* wrapperOf(vst::AEffect* effect) noexcept
{
    return effect != nullptr ? static_cast<JuceVSTWrapper*>(effect->object) : nullptr;
}

void copyToHost(const juce::String& text, void* dest, std::size_t maxBytes) noexcept
{
    // The view points into text's own storage, so it is good only during this call; that is
    // enough, because the bytes are copied before a temporary argument is destroyed.
    copyTextToHost(std::string_view(text.toRawUTF8()), static_cast<char*>(dest), maxBytes);
}

void copyToHost(std::string_view text, void* dest, std::size_t maxBytes) noexcept
{
    copyTextToHost(text, static_cast<char*>(dest), maxBytes);
}

// Host texts are expected in UTF-8; anything else is taken byte by byte as
// Latin-1 so that no byte is lost or misread as a multi-byte sequence.
juce::String textFromHost(const char* text)
{
    const auto length = std::strlen(text);
    if (juce::CharPointer_UTF8::isValidString(text, static_cast<int>(length)))
        return juce::String::fromUTF8(text, static_cast<int>(length));

    // Each byte becomes the character of the same number. A lone 0xE9 is not valid UTF-8, so it
    // ends up here as U+00E9, which takes two bytes in UTF-8; no Latin-1 character needs more,
    // hence the room for length * 2.
    juce::String latin1;
    latin1.preallocateBytes(length * 2);
    // The step through unsigned char matters where char is signed: 0xE9 would otherwise be widened
    // as -23 instead of 233.
    for (std::size_t i = 0; i < length; ++i)
        latin1 += static_cast<juce::juce_wchar>(static_cast<unsigned char>(text[i]));
    return latin1;
}

bool allChannelsPresent(float* const* channels, int numChannels) noexcept
{
    if (channels == nullptr)
        return false;
    return std::all_of(channels, channels + numChannels, [](float* c) { return c != nullptr; });
}

// Silences whichever channels are there and skips the null ones, so a partly filled array still
// leaves no stale samples in the buffers that exist.
void clearChannels(float* const* channels, int numChannels, std::int32_t sampleFrames) noexcept
{
    if (channels == nullptr)
        return;
    for (int c = 0; c < numChannels; ++c)
        if (channels[c] != nullptr)
            std::fill_n(channels[c], sampleFrames, 0.0f);
}
} // namespace

JuceVSTWrapper::JuceVSTWrapper(vst::HostCallback hostCallback,
                               std::unique_ptr<AudioFilterBase> processor)
    : host(hostCallback), filter(std::move(processor))
{
    // Comes before the record is filled, because the channel counts below are read back from the
    // processor. The rate and block size are still the members' initial values here.
    filter->setPlayConfigDetails(PluginIdentity::numInputs, PluginIdentity::numOutputs, sampleRate,
                                 blockSize);
    filter->setHostCallbacks(this);

    cEffect.magic = vst::effectMagic;
    cEffect.dispatcher = dispatchCallback;
    cEffect.process = processAccumulatingCallback;
    cEffect.setParameter = setParameterCallback;
    cEffect.getParameter = getParameterCallback;
    // The program and parameter counts are read once, here; isProgramIndex and isParameterIndex
    // check against these copies from then on.
    cEffect.numPrograms = filter->getNumPrograms();
    cEffect.numParams = filter->getNumParameters();
    cEffect.numInputs = filter->getTotalNumInputChannels();
    cEffect.numOutputs = filter->getTotalNumOutputChannels();
    cEffect.flags = PluginIdentity::flags;
    cEffect.initialDelay = PluginIdentity::initialDelay;
    cEffect.ioRatio = 1.0f;
    // This is what wrapperOf reads back; without it the callbacks would find no wrapper and do
    // nothing.
    cEffect.object = this;
    cEffect.uniqueID = PluginIdentity::uniqueId;
    cEffect.version = PluginIdentity::effectVersion;
    cEffect.processReplacing = processReplacingCallback;
    cEffect.processDoubleReplacing = processDoubleReplacingCallback;
}

// The body fixes the order of teardown: editor, then processor, then the remaining members. The
// message thread lock ends with the body, before juceRuntime is destroyed; dropping the last
// reference joins the message thread, which could not finish while it was being held here.
JuceVSTWrapper::~JuceVSTWrapper()
{
    // The editor refers to the processor.
    hostedEditor.close();

    // JUCE's message thread may be delivering one of the processor's change
    // messages right now; it is held between messages while the processor
    // goes. (Taken after the editor has gone: closing it hands the message
    // thread's role to this thread and back.)
    const juce::MessageManagerLock messageThreadHeld;
    // Detached first, so that the processor no longer has this object to call while it is being
    // destroyed.
    filter->setHostCallbacks(nullptr);
    filter.reset();
}

//==============================================================================
std::intptr_t JuceVSTWrapper::dispatchCallback(vst::AEffect* effect, std::int32_t opcode,
                                               std::int32_t index, std::intptr_t value, void* ptr,
                                               float opt) noexcept
{
    auto* wrapper = wrapperOf(effect);
    if (wrapper == nullptr)
        return 0;

    try
    {
        // Handled here and not in dispatch, so no member function is running on the object being
        // deleted. The record is a member of the wrapper, so effect is dangling after this and
        // must not be touched.
        if (opcode == vst::effClose)
        {
            delete wrapper;
            return 1;
        }
        return wrapper->dispatch(opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        // Nothing may unwind into the host.
        return 0;
    }
}

// Arguments change meaning with the opcode: for the chunk opcodes a non-zero index selects the
// current program alone, and value is the byte count when setting. Opcodes without a case here
// fall through to dispatchText, which answers 0 for those it does not know either.
std::intptr_t JuceVSTWrapper::dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                       void* ptr, float opt)
{
    switch (opcode)
    {
    case vst::effSetProgram:
        setProgram(value);
        return 0;
    case vst::effGetProgram:
        return filter->getCurrentProgram();
    case vst::effSetProgramName:
        setProgramName(static_cast<const char*>(ptr));
        return 0;

    case vst::effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case vst::effSetBlockSize:
        setBlockSize(value);
        return 0;
    case vst::effMainsChanged:
        if (value != 0)
            resume();
        else
            suspend();
        return 0;

    case vst::effEditGetRect:
    case vst::effEditOpen:
    case vst::effEditClose:
    case vst::effEditIdle:
        return dispatchEditor(opcode, ptr);

    case vst::effGetChunk:
        return getChunk(static_cast<void**>(ptr), index != 0);
    case vst::effSetChunk:
        return setChunk(ptr, value, index != 0);

    case vst::effProcessEvents:
        // The plug-in takes no events; the list is not read.
        return 0;
    case vst::effCanBeAutomated:
        return isParameterIndex(index) ? 1 : 0;

    case vst::effGetPlugCategory:
        return PluginIdentity::category;
    case vst::effGetVendorVersion:
        return PluginIdentity::vendorVersion;
    case vst::effCanDo:
        return ptr != nullptr ? PluginIdentity::canDo(static_cast<const char*>(ptr)) : 0;
    case vst::effGetTailSize:
        return 0;
    case vst::effGetVstVersion:
        return vst::kVstVersion;

    default:
        return dispatchText(opcode, index, ptr);
    }
}

// The editor opcodes, on the host's editor thread. Some hosts pass their
// Display in the value of effEditOpen; JUCE uses its own connection to the
// same server, so only the window is taken.
std::intptr_t JuceVSTWrapper::dispatchEditor(std::int32_t opcode, void* ptr)
{
    switch (opcode)
    {
    case vst::effEditGetRect:
    {
        if (ptr == nullptr)
            return 0;
        // Cleared before the editor is asked for: if creating it throws, dispatchCallback returns
        // 0 and the host still finds a null pointer, not whatever was there before.
        auto** rectOut = static_cast<vst::ERect**>(ptr);
        *rectOut = nullptr;
        *rectOut = hostedEditor.getRect();
        return *rectOut != nullptr ? 1 : 0;
    }
    case vst::effEditOpen:
        return hostedEditor.open(ptr) ? 1 : 0;
    case vst::effEditClose:
        hostedEditor.close();
        return 0;
    case vst::effEditIdle:
        hostedEditor.idle();
        return 0;
    default:
        return 0;
    }
}

// The queries that write a text into the host's buffer.
std::intptr_t JuceVSTWrapper::dispatchText(std::int32_t opcode, std::int32_t index, void* ptr)
{
    // One test covers the text queries below, which write through ptr without checking again.
    if (ptr == nullptr)
        return 0;

    switch (opcode)
    {
    case vst::effGetProgramName:
        copyToHost(filter->getProgramName(filter->getCurrentProgram()), ptr,
                   PluginIdentity::maxProgramNameLength);
        return 0;
    case vst::effGetProgramNameIndexed:
        // The index comes from the host, so it is checked before the processor sees it; 0 tells
        // the host that no name was written.
        if (!isProgramIndex(index))
            return 0;
        copyToHost(filter->getProgramName(index), ptr, PluginIdentity::maxProgramNameLength);
        return 1;

    case vst::effGetParamLabel:
        // Values carry no unit.
        copyToHost(std::string_view(), ptr, PluginIdentity::maxParameterNameLength);
        return 0;
    case vst::effGetParamDisplay:
        copyToHost(filter->getParameterText(index), ptr, PluginIdentity::maxParameterTextLength);
        return 0;
    case vst::effGetParamName:
        copyToHost(filter->getParameterName(index), ptr, PluginIdentity::maxParameterNameLength);
        return 0;

    case vst::effGetEffectName:
        copyToHost(PluginIdentity::effectName, ptr, PluginIdentity::maxNameLength);
        return 1;
    case vst::effGetVendorString:
        copyToHost(PluginIdentity::vendorString, ptr, PluginIdentity::maxNameLength);
        return 1;
    case vst::effGetProductString:
        copyToHost(PluginIdentity::productString, ptr, PluginIdentity::maxNameLength);
        return 1;

    default:
        return 0;
    }
}

//==============================================================================
void JuceVSTWrapper::processReplacingCallback(vst::AEffect* effect, float** inputs, float** outputs,
                                              std::int32_t sampleFrames) noexcept
{
    if (auto* wrapper = wrapperOf(effect))
        wrapper->processReplacing(inputs, outputs, sampleFrames);
}

void JuceVSTWrapper::processReplacing(float** inputs, float** outputs,
                                      std::int32_t sampleFrames) noexcept
{
    if (sampleFrames < 0)
        return;

    const int numIns = cEffect.numInputs;
    const int numOuts = cEffect.numOutputs;
    // With a channel missing the block cannot be processed, so the outputs that do exist are
    // silenced instead.
    if (!allChannelsPresent(outputs, numOuts) || !allChannelsPresent(inputs, numIns))
    {
        clearChannels(outputs, numOuts, sampleFrames);
        return;
    }

    // The acquire pairs with the release store in resume: a thread that reads true here also sees
    // the finished preparation. This runs before the callback lock is taken, and a failed
    // preparation leaves the flag false, so the next block tries again.
    if (!isProcessing.load(std::memory_order_acquire))
    {
        // Some hosts send audio without resuming first.
        try
        {
            resume();
        }
        catch (...)
        {
            clearChannels(outputs, numOuts, sampleFrames);
            return;
        }
    }

    // Held for the whole block, so the suspended test and the processing form one step: JUCE's
    // suspendProcessing takes the same lock and cannot take effect halfway through.
    const juce::ScopedLock lock(filter->getCallbackLock());

    // Views on the host's arrays: at most a handful of channels, so JUCE
    // keeps the channel pointers in the buffer itself and allocates nothing.
    const juce::AudioBuffer<float> input(inputs, numIns, sampleFrames);
    juce::AudioBuffer<float> output(outputs, numOuts, sampleFrames);

    if (filter->isSuspended())
        output.clear();
    else
        filter->processBlock(input, output, false, midiEvents);
}

// Prepares the processor with the stored settings, under the lock that the setters also take, so
// rate and block size cannot change in between. The flag is set last: if prepareToPlay throws, the
// plug-in does not count as processing.
void JuceVSTWrapper::resume()
{
    const std::lock_guard lock(playStateLock);
    const double rate = sampleRate > 0.0f ? static_cast<double>(sampleRate) : fallbackSampleRate;
    filter->setRateAndBufferSizeDetails(rate, blockSize);
    filter->prepareToPlay(rate, blockSize);
    isProcessing.store(true, std::memory_order_release);
}

// After this the flag is false, so a further audio block makes processReplacing prepare the
// processor again.
void JuceVSTWrapper::suspend()
{
    const std::lock_guard lock(playStateLock);
    filter->releaseResources();
    isProcessing.store(false, std::memory_order_release);
}

// Only stores the value; the processor learns of it at the next resume.
void JuceVSTWrapper::setSampleRate(float newSampleRate)
{
    const std::lock_guard lock(playStateLock);
    sampleRate = newSampleRate;
}

void JuceVSTWrapper::setBlockSize(std::intptr_t newBlockSize)
{
    const std::lock_guard lock(playStateLock);
    // Clamped while still in the wide type, as a plain cast could wrap: -5 becomes 0, and a 64-bit
    // 4294967296 becomes 2147483647 instead of 0.
    blockSize = static_cast<int>(
        std::clamp<std::intptr_t>(newBlockSize, 0, std::numeric_limits<int>::max()));
}

//==============================================================================
void JuceVSTWrapper::setParameterCallback(vst::AEffect* effect, std::int32_t index,
                                          float value) noexcept
{
    // Goes straight to the processor and not through informHostOfParameterChange, which would
    // announce the host's own change back to it as automation.
    if (auto* wrapper = wrapperOf(effect))
        wrapper->filter->setParameter(index, value);
}

float JuceVSTWrapper::getParameterCallback(vst::AEffect* effect, std::int32_t index) noexcept
{
    auto* wrapper = wrapperOf(effect);
    return wrapper != nullptr ? wrapper->filter->getParameter(index) : 0.0f;
}

void JuceVSTWrapper::informHostOfParameterChange(int index, float newValue)
{
    // Set before the host is told, so a host that reads the parameter back from inside its
    // callback gets the new value.
    filter->setParameter(index, newValue);

    // The host's automation tables hold only the indices the record counts.
    if (host != nullptr && isParameterIndex(index))
        host(&cEffect, vst::audioMasterAutomate, index, 0, nullptr, newValue);
}

bool JuceVSTWrapper::isParameterIndex(std::int32_t index) const noexcept
{
    return index >= 0 && index < cEffect.numParams;
}

// Takes the wide type so that the test comes before any narrowing: 4294967296 is refused here,
// whereas cast to a 32-bit int first it would pass as program 0.
bool JuceVSTWrapper::isProgramIndex(std::intptr_t index) const noexcept
{
    return index >= 0 && index < cEffect.numPrograms;
}

//==============================================================================
void JuceVSTWrapper::setProgram(std::intptr_t program)
{
    // Negative numbers would index the bank out of range.
    if (isProgramIndex(program))
        filter->setCurrentProgram(static_cast<int>(program));
}

// Renames whichever program is current; a null name leaves it unchanged.
void JuceVSTWrapper::setProgramName(const char* name)
{
    if (name != nullptr)
        filter->changeProgramName(filter->getCurrentProgram(), textFromHost(name));
}

std::intptr_t JuceVSTWrapper::getChunk(void** data, bool onlyCurrentProgram)
{
    if (data == nullptr)
        return 0;

    // The host receives a pointer into this block, not a copy, so the reset ends the life of the
    // chunk from the previous call. It also means the processor starts from an empty block.
    chunkMemory.reset();
    if (onlyCurrentProgram)
        filter->getCurrentProgramStateInformation(chunkMemory);
    else
        filter->getStateInformation(chunkMemory);

    *data = chunkMemory.getSize() > 0 ? chunkMemory.getData() : nullptr;
    // An empty state gives the host a null pointer together with size 0.
    return static_cast<std::intptr_t>(chunkMemory.getSize());
}

std::intptr_t JuceVSTWrapper::setChunk(const void* data, std::intptr_t sizeInBytes,
                                       bool onlyCurrentProgram)
{
    // The host may hand back the very memory of the last get-chunk call, so
    // chunkMemory is left alone here.
    if (sizeInBytes <= 0 || data == nullptr)
        return 0;

    // The processor's calls take an int, so at most the first 2147483647 bytes are passed on.
    const int size =
        static_cast<int>(std::min<std::intptr_t>(sizeInBytes, std::numeric_limits<int>::max()));
    if (onlyCurrentProgram)
        filter->setCurrentProgramStateInformation(data, size);
    else
        filter->setStateInformation(data, size);
    // The result is 0 whether or not the data was passed on, so the host cannot tell from it what
    // happened.
    return 0;
}
