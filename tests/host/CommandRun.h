#pragma once

#include <juce_core/juce_core.h>

#include <thread>

#if JUCE_WINDOWS
#include <windows.h>
#endif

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
#if JUCE_WINDOWS
    // The framework's ChildProcess stops reading on Windows once the process has ended, which
    // under wine can be before the last output reaches the pipe: here the pipe is read to its end.
    CommandResult result;
    SECURITY_ATTRIBUTES inheritable { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (! CreatePipe (&readEnd, &writeEnd, &inheritable, 0))
        return result;

    SetHandleInformation (readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;

    juce::StringArray quoted;
    for (const auto& argument : command)
        quoted.add (argument.quoted());
    std::wstring commandLine (quoted.joinIntoString (" ").toWideCharPointer());

    PROCESS_INFORMATION process {};
    const auto started = CreateProcessW (nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                         nullptr, &startup, &process);
    CloseHandle (writeEnd);
    if (! started)
    {
        CloseHandle (readEnd);
        return result;
    }

    bool stopped = false;
    std::thread watchdog ([&] {
        if (WaitForSingleObject (process.hProcess, static_cast<DWORD> (timeoutMs)) == WAIT_TIMEOUT)
        {
            stopped = true;
            TerminateProcess (process.hProcess, 1);
        }
    });

    juce::MemoryOutputStream output;
    char buffer[4096];
    DWORD bytesRead = 0;
    while (ReadFile (readEnd, buffer, sizeof (buffer), &bytesRead, nullptr) && bytesRead > 0)
        output.write (buffer, bytesRead);

    watchdog.join();
    DWORD exitCode = 0;
    if (! stopped && GetExitCodeProcess (process.hProcess, &exitCode))
        result.exitCode = static_cast<int> (exitCode);

    CloseHandle (readEnd);
    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);
    result.output = output.toUTF8();
    return result;
#else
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
#endif
}
