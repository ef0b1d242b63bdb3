#include "InterruptSignals.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

#if _WIN32
#include <windows.h>
#endif

namespace
{
    volatile std::sig_atomic_t received = 0;

#if _WIN32
    /** Ctrl-C and Ctrl-Break stop the render as SIGINT does on Linux, closing the console
        window as SIGTERM does. The system ends the process once this handler returns from a
        close, so it waits there while the render removes its temporary file and ends the
        process itself (Windows allows it a few seconds). */
    BOOL WINAPI noteConsoleEvent (DWORD event)
    {
        switch (event)
        {
            case CTRL_C_EVENT:
            case CTRL_BREAK_EVENT:
                received = SIGINT;
                return TRUE;

            case CTRL_CLOSE_EVENT:
            case CTRL_LOGOFF_EVENT:
            case CTRL_SHUTDOWN_EVENT:
                received = SIGTERM;
                Sleep (INFINITE);
                return TRUE;

            default:
                return FALSE;
        }
    }
#else
    extern "C" void noteSignal (int signal)
    {
        received = signal;
    }
#endif
}

void InterruptSignals::install()
{
#if _WIN32
    SetConsoleCtrlHandler (noteConsoleEvent, TRUE);
#else
    for (const auto signal : { SIGINT, SIGTERM, SIGHUP })
        std::signal (signal, noteSignal);
#endif
}

int InterruptSignals::pending() noexcept
{
    return received;
}

void InterruptSignals::endProcessBy (int signal)
{
#if _WIN32
    // The status Windows gives a console program that Ctrl-C ended.
    static_cast<void> (signal);
    ExitProcess (static_cast<UINT> (STATUS_CONTROL_C_EXIT));
#else
    std::signal (signal, SIG_DFL);
    std::raise (signal);
    std::_Exit (128 + signal);
#endif
}
