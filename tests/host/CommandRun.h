#pragma once

#include <juce_core/juce_core.h>

#include <thread>

/** What a finished command printed, standard output and error together, and its exit code. */
struct CommandResult
{
    int exitCode = -1;   // also when the command could not be started or was stopped
    juce::String output;
};

/** Runs a command to its end, or stops it once timeoutMs have passed, so that no test waits
    on a hung program or leaves one running. */
inline CommandResult runCommand (const juce::StringArray& command, int timeoutMs = 120000)
{
    juce::ChildProcess process;
    CommandResult result;

    if (! process.start (command))
        return result;

    juce::WaitableEvent finished;
    bool stopped = false;
    std::thread watchdog ([&]
    {
        if (! finished.wait (timeoutMs))
        {
            stopped = true;
            process.kill();
        }
    });

    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (timeoutMs);
    finished.signal();
    watchdog.join();

    if (! stopped)
        result.exitCode = static_cast<int> (process.getExitCode());

    return result;
}
