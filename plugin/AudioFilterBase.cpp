/*
 * Packs an element's XML text into a framed binary chunk, unpacks such a chunk again, and routes a
 * parameter change either through the registered host adapter or straight to setParameter. The two
 * chunk functions are static mirror images that share the magic word, the header size and the
 * byte-order helpers, so a layout change in one must be made in the other or saved states stop
 * loading.
 */
#include "plugin/AudioFilterBase.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr std::uint32_t chunkMagic = 0x21324356;
constexpr std::size_t chunkHeaderSize = 8;

// Shifts pick the bytes by value, so the result does not depend on the processor's own byte order:
// 0x21324356 is stored as 56 43 32 21.
void writeLittleEndian(std::uint8_t* destination, std::uint32_t value) noexcept
{
    for (int i = 0; i < 4; ++i)
        destination[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t readLittleEndian(const std::uint8_t* source) noexcept
{
    std::uint32_t value = 0;
    // Each byte is widened to 32 unsigned bits before the shift; as a promoted int, a byte of 0x80
    // or more moved up by 24 would reach the sign bit.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(source[i]) << (8 * i);
    return value;
}
} // namespace

AudioFilterBase::AudioFilterBase()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
{
}

AudioFilterBase::~AudioFilterBase() = default;

void AudioFilterBase::setHostCallbacks(FilterNativeCallbacks* callbacks) noexcept
{
    hostCallbacks = callbacks;
}

bool AudioFilterBase::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    return layouts.inputBuses.size() == 1 && layouts.outputBuses.size() == 1 &&
           layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo() &&
           layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void AudioFilterBase::setParameterNotifyingHost(int index, float newValue)
{
    // Exactly one branch runs, because the adapter calls setParameter itself; doing both would
    // apply the value twice.
    if (hostCallbacks != nullptr)
        hostCallbacks->informHostOfParameterChange(index, newValue);
    else
        setParameter(index, newValue);
}

void AudioFilterBase::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    processBlock(buffer, buffer, false, midiMessages);
}

void AudioFilterBase::copyXmlToBinary(const StateXml::Element& xml, juce::MemoryBlock& destData)
{
    // The text is ASCII, so its length in bytes is its length in characters.
    const std::string text = xml.toText();

    // A text of 100 characters gives 110 bytes: header in 0 to 7, text in 8 to 107, zeros in 108
    // and 109. setSize does not clear new memory by default, so those last two bytes are written
    // explicitly.
    destData.setSize(text.size() + chunkHeaderSize + 2);
    auto* bytes = static_cast<std::uint8_t*>(destData.getData());
    writeLittleEndian(bytes, chunkMagic);
    writeLittleEndian(bytes + 4, static_cast<std::uint32_t>(text.size()));
    std::memcpy(bytes + chunkHeaderSize, text.data(), text.size());
    bytes[chunkHeaderSize + text.size()] = 0;     // terminator
    bytes[chunkHeaderSize + text.size() + 1] = 0; // padding
}

std::optional<StateXml::ParsedElement>
AudioFilterBase::getXmlFromBinary(const void* data, int sizeInBytes,
                                  const StateXml::AttributeNames& names)
{
    // Compared as int, so a negative size is turned away here, before the cast to size_t below
    // would make it huge. Exactly 8 bytes is a header without text and is refused too.
    if (data == nullptr || sizeInBytes <= static_cast<int>(chunkHeaderSize))
        return std::nullopt;

    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (readLittleEndian(bytes) != chunkMagic)
        return std::nullopt;

    const std::uint32_t declaredLength = readLittleEndian(bytes + 4);
    if (declaredLength == 0)
        return std::nullopt;

    // A length word larger than the chunk is cut to the bytes present.
    const std::size_t available = static_cast<std::size_t>(sizeInBytes) - chunkHeaderSize;
    std::size_t length = std::min<std::size_t>(declaredLength, available);
    const auto* text = reinterpret_cast<const char*>(bytes + chunkHeaderSize);
    // Without a zero byte the length stands, so a chunk whose terminator was cut off can still be
    // parsed.
    if (const void* zero = std::memchr(text, 0, length); zero != nullptr)
        length = static_cast<std::size_t>(static_cast<const char*>(zero) - text);

    return StateXml::readElement(std::string_view(text, length), names);
}
