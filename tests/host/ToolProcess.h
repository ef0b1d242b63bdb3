/*
 * Runs a command-line tool as a child process and returns everything it printed together with its
 * exit code.
 */
#pragma once

#include <juce_core/juce_core.h>

/** What a command-line tool printed and how it ended. */
struct ToolRunResult
{
    int exitCode = -1;
    juce::String output;
};

inline ToolRunResult runTool (const juce::String& executable, const juce::StringArray& args)
{
    juce::StringArray command { executable };
    command.addArray (args);

    juce::ChildProcess process;
    ToolRunResult result;
    /* If the process can't start, the result keeps exit code -1 and empty output. */
    if (! process.start (command))
        return result;

    /* Reads until the process closes its output, then waits up to 60000 milliseconds for it to end
       before reading the exit code. */
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    result.exitCode = static_cast<int> (process.getExitCode());
    return result;
}
