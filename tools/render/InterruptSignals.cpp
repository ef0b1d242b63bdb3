#include "InterruptSignals.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace
{
    volatile std::sig_atomic_t received = 0;

    extern "C" void noteSignal (int signal)
    {
        received = signal;
    }
}

void InterruptSignals::install()
{
    for (const auto signal : { SIGINT, SIGTERM, SIGHUP })
        std::signal (signal, noteSignal);
}

int InterruptSignals::pending() noexcept
{
    return received;
}

void InterruptSignals::endProcessBy (int signal)
{
    std::signal (signal, SIG_DFL);
    std::raise (signal);
    std::_Exit (128 + signal);
}
