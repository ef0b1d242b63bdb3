#pragma once

/** Turns SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl-C, Ctrl-Break and closing the console)
    into a request to stop that the render polls, so that it can remove its temporary file
    before the process ends as the signal would have ended it. */
class InterruptSignals
{
public:
    static void install();

    /** The signal received since install() (on Windows SIGINT or SIGTERM), or 0. */
    static int pending() noexcept;

    /** Ends the process by the signal itself, so that a shell sees the usual status (128 +
        signal; on Windows the status of a program Ctrl-C ended, 0xC000013A). */
    [[noreturn]] static void endProcessBy (int signal);
};
