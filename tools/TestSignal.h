#pragma once

#include "tools/AudioFiles.h"

namespace ovrender
{
// A dry signal that makes a reverb obvious: clicks on both channels, on the
// left and on the right alone, and two short noise bursts, with silence
// between them for the reverb to ring out. The same samples on every call.
StereoSignal makeTestSignal(double sampleRate = 44100.0);
} // namespace ovrender
