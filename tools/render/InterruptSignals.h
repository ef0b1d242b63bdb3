#pragma once

/** Turns SIGINT, SIGTERM and SIGHUP into a request to stop that the render polls, so that it
    can remove its temporary file before the process ends as the signal would have ended it. */
class InterruptSignals
{
public:
    static void install();

    /** The signal received since install(), or 0. */
    static int pending() noexcept;

    /** Ends the process by the signal itself, so that a shell sees the usual status (128 + signal). */
    [[noreturn]] static void endProcessBy (int signal);
};
