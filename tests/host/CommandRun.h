#pragma once

#include <juce_core/juce_core.h>

/** What a finished command printed, standard output and error together, and its exit code. */
struct CommandResult
{
    int exitCode = -1;   // also when the command could not be started
    juce::String output;
};

/** Runs a command to its end, waiting at most timeoutMs for it to finish. */
inline CommandResult runCommand (const juce::StringArray& command, int timeoutMs = 120000)
{
    juce::ChildProcess process;
    CommandResult result;

    if (! process.start (command))
        return result;

    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (timeoutMs);
    result.exitCode = static_cast<int> (process.getExitCode());
    return result;
}
