#pragma once

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

/** Runs the registered benchmarks with the framework's message system up, as components
    with parameter attachments and timers need it. */
inline int runGuiBenchmarks (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
