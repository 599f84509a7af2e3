#pragma once

#include "tools/X11HostWindow.h"

#include <string>

namespace ovhost
{
// Writes the image as an 8-bit RGB PNG file; throws HostError when the file
// cannot be written.
void writePng(const std::string& path, const WindowImage& image);
} // namespace ovhost
