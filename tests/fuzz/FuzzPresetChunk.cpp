/*
 * Runs fuzz inputs through the single-program state reader; checkEvery 1 makes every input take
 * the write-back check.
 */
#include "FuzzStateChunk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzstate::run(data, size, &DemoJuceFilter::setCurrentProgramStateInformation,
                          &DemoJuceFilter::getCurrentProgramStateInformation, 1);
}
