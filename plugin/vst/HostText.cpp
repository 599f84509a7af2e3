#include "plugin/vst/HostText.h"

#include <cstring>

namespace
{
constexpr bool isContinuationByte(char c) noexcept
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}
} // namespace

std::size_t utf8PrefixLength(std::string_view utf8, std::size_t maxBytes) noexcept
{
    if (utf8.size() <= maxBytes)
        return utf8.size();

    // utf8[length] is the first byte left out; back up while it continues
    // the character before it.
    std::size_t length = maxBytes;
    while (length > 0 && isContinuationByte(utf8[length]))
        --length;
    return length;
}

void copyTextToHost(std::string_view utf8, char* dest, std::size_t maxBytes) noexcept
{
    if (dest == nullptr)
        return;

    const auto length = utf8PrefixLength(utf8, maxBytes);
    if (length > 0)
        std::memcpy(dest, utf8.data(), length);
    dest[length] = '\0';
}
