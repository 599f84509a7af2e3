/*
 * Runs stereo audio through the reverb and keeps parameter values in two places: the live array,
 * which the audio path reads, and one record per program. setParameter writes both, and
 * setCurrentProgram replays a record through setParameter. Changes do not reach the reverb when
 * they are made; processBlock pushes the live values at the start of each block. The chunk
 * functions save and restore either the current preset or the whole bank, and find attributes by
 * their position in two name lists built from the parameter table.
 */
#include "plugin/DemoJuceFilter.h"

#include "editor/DemoEditorComponent.h"
#include "engine/Reverb.h"
#include "plugin/ParameterText.h"
#include "plugin/PluginIdentity.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Tags and attribute names are part of the saved format: the loaders compare the tag and refuse a
// chunk that carries another one.
constexpr std::string_view presetTag = "OV-REVERB_VX_PRESET";
constexpr std::string_view bankTag = "OV-REVERB_VX_BANK";
constexpr std::string_view versionAttribute = "Version";
constexpr std::string_view stateVersion = "1.1.0";
// The preset and bank name keys differ in the case of the first letter. Chunks are written with
// these spellings, so both must stay as they are.
constexpr std::string_view presetNameAttribute = "programName";
constexpr std::string_view bankNameAttribute = "ProgramName";

// The bank's attributes per program: the eleven values, then the name.
constexpr int bankAttributesPerProgram = numParameters + 1;

// The program number follows the key directly, counted from zero: "fDecay" for program 12 becomes
// "fDecay12".
std::string bankAttribute(std::string_view baseName, int program)
{
    return std::string(baseName) + std::to_string(program);
}

// A name's position is its parameter index, with the program name last at position 11. The preset
// loader fetches values by these positions, so the order here must follow the table. The list is
// built once, on the first call.
const StateXml::AttributeNames& presetAttributeNames()
{
    static const StateXml::AttributeNames names = []
    {
        std::vector<std::string> list;
        for (const auto& info : parameterTable)
            list.emplace_back(info.stateKey);
        list.emplace_back(presetNameAttribute);
        return StateXml::AttributeNames(list);
    }();
    return names;
}

// Positions program * bankAttributesPerProgram + parameter, the name last.
const StateXml::AttributeNames& bankAttributeNames()
{
    // Holds 128 * 12 = 1536 names, built once instead of on every load. Position 38 is 3 * 12 + 2,
    // which is "fDecay3".
    static const StateXml::AttributeNames names = []
    {
        std::vector<std::string> list;
        for (int program = 0; program < numPrograms; ++program)
        {
            for (const auto& info : parameterTable)
                list.push_back(bankAttribute(info.stateKey, program));
            list.push_back(bankAttribute(bankNameAttribute, program));
        }
        return StateXml::AttributeNames(list);
    }();
    return names;
}

// The length is passed along because a string_view need not end in a zero byte.
juce::String toJuceString(std::string_view text)
{
    return juce::String(text.data(), text.size());
}
} // namespace

DemoJuceFilter::DemoJuceFilter()
{
    for (const auto& info : parameterTable)
        setLive(info.index, info.defaultValue);

    // Must exist before setCurrentProgram(0) below, which reads a record and, through
    // setParameter, writes it. Each record starts with the table's defaults.
    programs = std::make_unique<std::array<ReverbProgram, numPrograms>>();

    reverb = new kReverb();
    reverb->setBypass(false);

    // No listener can be registered yet, so the change messages post nothing.
    setCurrentProgram(0);
}

DemoJuceFilter::~DemoJuceFilter()
{
    programs.reset();
    // The header only declares kReverb, so the delete has to stand where the full type is known.
    delete reverb;
}

const juce::String DemoJuceFilter::getName() const
{
    return toJuceString(PluginIdentity::effectName);
}

double DemoJuceFilter::getTailLengthSeconds() const
{
    return 0.0;
}

bool DemoJuceFilter::acceptsMidi() const
{
    return false;
}

bool DemoJuceFilter::producesMidi() const
{
    return false;
}

void DemoJuceFilter::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    juce::ignoreUnused(samplesPerBlock);
    reverb->setSampleRate(static_cast<float>(sampleRate));
}

void DemoJuceFilter::releaseResources() {}

// The index is not checked here. Callers use table or enum indices, or test a host's index with
// isParameterIndex first, as getParameter does.
float DemoJuceFilter::live(int index) const noexcept
{
    return liveValues[static_cast<std::size_t>(index)].load();
}

void DemoJuceFilter::setLive(int index, float value) noexcept
{
    liveValues[static_cast<std::size_t>(index)].store(value);
}

void DemoJuceFilter::updateReverbParameters() noexcept
{
    // The size mappings are computed in double and rounded once.
    reverb->setEarlySize(static_cast<float>(live(earlySizeParam) * -72.0 + 60.0));
    // Both sizes fall as their parameter rises: at 0, 0.5 and 1 the early size is 60, 24 and -12,
    // the late size 48, 12 and -24.
    reverb->setLateSize(static_cast<float>(live(lateSizeParam) * -72.0 + 48.0));
    reverb->setDiffusion(live(diffusionParam));
    reverb->setDecay(60.0f * live(decayParam));
    reverb->setListener(live(listenerParam));

    // Only exactly 1.0 counts as on; a host value such as 0.99 switches the reverb to bypass.
    if (live(onOffParam) == 1.0f)
    {
        reverb->setBypass(false);
        constexpr float gainBase = 1.12202f; // widened to double for the power
        // The base is close to the twentieth root of ten, so one unit of exponent is about one
        // decibel. Volume 0 gives -12 and a gain near 0.25, 0.5 gives 0 and a gain of 1, and 1
        // gives 12 and a gain near 3.98.
        const float exponent = 24.0f * live(volumeParam) - 12.0f;
        outputGain.store(static_cast<float>(
            std::pow(static_cast<double>(gainBase), static_cast<double>(exponent))));
    }
    else
    {
        // Volume has no effect while switched off, but processBlock still applies the channel
        // selection and the dry/wet mix.
        reverb->setBypass(true);
        outputGain.store(1.0f);
    }
}

void DemoJuceFilter::processBlock(const juce::AudioBuffer<float>& input,
                                  juce::AudioBuffer<float>& output, bool accumulateOutput,
                                  juce::MidiBuffer& midiMessages) noexcept
{
    juce::ignoreUnused(midiMessages);
    // Done ahead of the early returns, so the reverb follows the parameters even when a block is
    // not processed.
    updateReverbParameters();

    if (input.getNumChannels() != 2 || output.getNumChannels() != 2)
    {
        // In replace mode the host would otherwise get whatever the buffer held before. In
        // accumulate mode, leaving the output alone amounts to adding silence.
        if (!accumulateOutput)
            output.clear();
        return;
    }

    // Never past the end of either buffer: the host adapter gives both the
    // same length, but a shorter output must not be overrun.
    const int numFrames = std::min(input.getNumSamples(), output.getNumSamples());
    if (numFrames <= 0)
        return;

    const float* inLeft = input.getReadPointer(0);
    const float* inRight = input.getReadPointer(1);
    float* outLeft = output.getWritePointer(0);
    float* outRight = output.getWritePointer(1);

    for (int i = 0; i < numFrames; ++i)
    {
        // Both read before anything is written: the buffers may share memory.
        float left = inLeft[i];
        float right = inRight[i];

        // The chosen channel is copied over the other before the reverb, so it feeds both the wet
        // and the dry part. Left wins when both switches are on; with both off the pair stays
        // stereo.
        if (live(leftOnOffParam) != 0.0f)
            right = left;
        else if (live(rightOnOffParam) != 0.0f)
            left = right;

        const float mix = live(dryWetParam);
        // The reverb gets a copy, so the dry part below uses left and right whatever processFrame
        // does with its argument.
        float frame[2] = {left, right};
        const float* wet = reverb->processFrame(frame, 2);

        const float dry = 1.0f - mix;
        const float gain = outputGain.load();
        // The gain scales the finished mix, dry part included. With mix 0.25, wet 0.8, dry input
        // 0.4 and gain 1 the result is 0.2 + 0.3 = 0.5.
        const float resultLeft = (mix * wet[0] + left * dry) * gain;
        const float resultRight = (mix * wet[1] + right * dry) * gain;

        if (accumulateOutput)
        {
            outLeft[i] += resultLeft;
            outRight[i] += resultRight;
        }
        else
        {
            outLeft[i] = resultLeft;
            outRight[i] = resultRight;
        }
    }
}

juce::AudioProcessorEditor* DemoJuceFilter::createEditor()
{
    return new DemoEditorComponent(*this);
}

bool DemoJuceFilter::hasEditor() const
{
    return true;
}

int DemoJuceFilter::getNumParameters()
{
    return numParameters;
}

const juce::String DemoJuceFilter::getParameterName(int index)
{
    if (!isParameterIndex(index))
        return {};
    return toJuceString(parameterTable[static_cast<std::size_t>(index)].name);
}

float DemoJuceFilter::getParameter(int index)
{
    return isParameterIndex(index) ? live(index) : 0.0f;
}

const juce::String DemoJuceFilter::getParameterText(int index)
{
    if (!isParameterIndex(index))
        return {};
    return juce::String(formatTwoDecimals(live(index)));
}

void DemoJuceFilter::setParameter(int index, float newValue)
{
    // Record and live value are written together, so the current program holds every edit made
    // this way. An index out of range changes neither.
    if (isParameterIndex(index))
    {
        (*programs)[static_cast<std::size_t>(currentProgram.load(std::memory_order_relaxed))].set(
            index, newValue);
        setLive(index, newValue);
    }
    // JUCE delivers change messages asynchronously and merges pending ones, so a burst of calls,
    // as from setCurrentProgram, need not mean one callback per parameter.
    sendChangeMessage();
}

int DemoJuceFilter::getNumPrograms()
{
    return numPrograms;
}

int DemoJuceFilter::getCurrentProgram()
{
    return currentProgram.load(std::memory_order_relaxed);
}

void DemoJuceFilter::setCurrentProgram(int index)
{
    if (!isProgramIndex(index))
        return;

    // The index has to change before the loop, because setParameter writes into the current
    // program. Going from program 0 to 5 the other way round would copy program 5's values over
    // program 0; in this order program 5 just gets its own values back.
    currentProgram.store(index, std::memory_order_relaxed);
    const auto& program = (*programs)[static_cast<std::size_t>(index)];
    for (const auto& info : parameterTable)
        setParameter(info.index, program.get(info.index));
}

const juce::String DemoJuceFilter::getProgramName(int index)
{
    if (!isProgramIndex(index))
        return {};
    return (*programs)[static_cast<std::size_t>(index)].name;
}

void DemoJuceFilter::changeProgramName(int index, const juce::String& newName)
{
    if (!isProgramIndex(index))
        return;

    auto& program = (*programs)[static_cast<std::size_t>(index)];
    program.name = newName;
    programName = program.name;
}

void DemoJuceFilter::getCurrentProgramStateInformation(juce::MemoryBlock& destData)
{
    // A preset takes its values from the live array, whereas the bank below is written from the
    // program records.
    StateXml::Element xml(presetTag);
    xml.setAttribute(versionAttribute, toJuceString(stateVersion));
    for (const auto& info : parameterTable)
        xml.setAttribute(info.stateKey, static_cast<double>(live(info.index)));
    xml.setAttribute(presetNameAttribute, programName);
    copyXmlToBinary(xml, destData);
}

void DemoJuceFilter::getStateInformation(juce::MemoryBlock& destData)
{
    StateXml::Element xml(bankTag);
    xml.setAttribute(versionAttribute, toJuceString(stateVersion));
    for (int i = 0; i < getNumPrograms(); ++i)
    {
        const auto& program = (*programs)[static_cast<std::size_t>(i)];
        for (const auto& info : parameterTable)
            xml.setAttribute(bankAttribute(info.stateKey, i),
                             static_cast<double>(program.get(info.index)));
        xml.setAttribute(bankAttribute(bankNameAttribute, i), program.name);
    }
    copyXmlToBinary(xml, destData);
}

void DemoJuceFilter::setCurrentProgramStateInformation(const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary(data, sizeInBytes, presetAttributeNames());
    // Both tests come before the first write, so a damaged chunk, or a bank chunk handed in as a
    // preset, leaves values and name as they were.
    if (!xml || !xml->hasTagName(presetTag))
        return;

    // Straight into the record and the live values: the host is not told.
    auto& program = (*programs)[static_cast<std::size_t>(getCurrentProgram())];
    for (const auto& info : parameterTable)
    {
        // The live value is the fallback for a missing attribute and is then stored in the record
        // as well, so the two agree afterwards.
        const auto value =
            static_cast<float>(xml->getNumber(info.index, static_cast<double>(live(info.index))));
        program.set(info.index, value);
        setLive(info.index, value);
    }

    program.name = xml->getText(numParameters, programName);
    programName = program.name;

    sendChangeMessage();
}

void DemoJuceFilter::setStateInformation(const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary(data, sizeInBytes, bankAttributeNames());
    if (!xml || !xml->hasTagName(bankTag))
        return;

    // Missing attributes take the live values, not what the program held.
    for (int i = 0; i < getNumPrograms() && i < numPrograms; ++i)
    {
        auto& program = (*programs)[static_cast<std::size_t>(i)];
        // Has to match the order in bankAttributeNames: program 2 starts at 24 and its name is at
        // 35.
        const int first = i * bankAttributesPerProgram;
        for (const auto& info : parameterTable)
            program.set(info.index,
                        static_cast<float>(xml->getNumber(first + info.index,
                                                          static_cast<double>(live(info.index)))));
        program.name = xml->getText(first + numParameters, programName);
    }

    // One message after the whole bank, not one per value.
    sendChangeMessage();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new DemoJuceFilter();
}
