#pragma once

#include <cstddef>
#include <string_view>

// Copies UTF-8 text into a buffer the host owns: at most maxBytes bytes of
// text, then a terminating zero, so the host's buffer needs maxBytes + 1
// bytes. A cut never splits a character: the copy ends before the first
// character that would not fit whole. Nothing is written when dest is null.
void copyTextToHost(std::string_view utf8, char* dest, std::size_t maxBytes) noexcept;

// The length of the longest prefix of utf8 that holds at most maxBytes bytes
// and ends on a character boundary.
std::size_t utf8PrefixLength(std::string_view utf8, std::size_t maxBytes) noexcept;
