#include "FuzzChecks.h"
#include "FuzzEnvironment.h"

// A host hands setStateInformation whatever bytes it kept: the chunk either restores a
// valid state or changes nothing, and the processor keeps working either way.

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::ensureInitialised();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()))
        return -1;

    TarvelAudioProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));

    FuzzChecks::requireParametersInRange (processor);
    FuzzChecks::requireStableRoundTrip (FuzzChecks::saveState (processor));
    FuzzChecks::requireFiniteProcessing (processor);
    return 0;
}
