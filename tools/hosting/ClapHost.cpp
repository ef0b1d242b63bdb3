/*
 * Builds the clap_host table for one plug-in and answers its callbacks. Every callback recovers
 * its ClapHost from host_data through from, then either acts on it itself (log lines, timers) or
 * passes the request to the attached Client. Callback and flush requests that arrive before attach
 * are held in atomic flags and replayed by attach. The extension tables are function-local statics
 * shared by every host, because each entry receives the clap_host and looks up its own instance.
 * The audio-thread answer comes from a thread_local flag that AudioThreadScope sets and then
 * restores.
 */
#include "ClapHost.h"

#include <cstring>

namespace
{
    // Per thread and false by default; only AudioThreadScope changes it.
    thread_local bool onAudioThread = false;

    bool isMainThread()
    {
        const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        // Without a message manager no thread counts as the main thread, so timers are then
        // refused.
        return messageManager != nullptr && messageManager->isThisTheMessageThread();
    }

    juce::String severityName (clap_log_severity severity)
    {
        switch (severity)
        {
            case CLAP_LOG_WARNING: return "warning";
            case CLAP_LOG_ERROR: return "error";
            case CLAP_LOG_FATAL: return "fatal";
            case CLAP_LOG_HOST_MISBEHAVING: return "host misbehaving";
            case CLAP_LOG_PLUGIN_MISBEHAVING: return "plug-in misbehaving";
            // The remaining severities give an empty name, and log drops them.
            default: return {};
        }
    }
}

/** A timer the plug-in registered, run by the host's message loop. */
class ClapHost::PluginTimer : private juce::Timer
{
public:
    PluginTimer (ClapHost& timerOwner, clap_id timerId, int periodMs) : owner (timerOwner), id (timerId)
    {
        // jmax keeps the period at 1 ms or more, so a requested period of 0 still runs.
        startTimer (juce::jmax (1, periodMs));
    }

    ~PluginTimer() override { stopTimer(); }

private:
    void timerCallback() override
    {
        // While no client is attached, the timer fires to no effect.
        if (auto* attached = owner.client.load())
            attached->pluginTimerFired (id);
    }

    ClapHost& owner;
    clap_id id;
};

ClapHost::AudioThreadScope::AudioThreadScope() noexcept : wasAudioThread (onAudioThread)
{
    onAudioThread = true;
}

ClapHost::AudioThreadScope::~AudioThreadScope()
{
    onAudioThread = wasAudioThread;
}

ClapHost::ClapHost (Options chosen) : options (chosen)
{
    // All fields are zeroed before being filled, so any callback not set here is null.
    host = {};
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    host.name = "tarvel-render";
    host.vendor = "Korvane Audio";
    host.url = "https://korvane-audio.example";
    host.version = TARVEL_VERSION;
    host.get_extension = getExtension;
    // Nothing here is restarted or scheduled: the hosting program drives processing itself.
    host.request_restart = [] (const clap_host*) {};
    host.request_process = [] (const clap_host*) {};
    host.request_callback = [] (const clap_host* h) {
        forward (h, &Client::pluginRequestedCallback, &ClapHost::callbackRequested);
    };
}

ClapHost::~ClapHost() = default;

ClapHost& ClapHost::from (const clap_host* h) noexcept
{
    return *static_cast<ClapHost*> (h->host_data);
}

void ClapHost::attach (Client& clientToServe)
{
    client = &clientToServe;

    // The client is stored first, so later requests go straight to it; exchange (false) reads and
    // clears each held flag together, so a held request is replayed exactly once.
    if (callbackRequested.exchange (false))
        clientToServe.pluginRequestedCallback();
    if (flushRequested.exchange (false))
        clientToServe.pluginRequestedFlush();
}

void ClapHost::forward (const clap_host* h, void (Client::*request)(), std::atomic<bool> ClapHost::*heldUntilAttached)
{
    auto& self = from (h);
    // With no client yet, the request is held in the given flag until attach replays it.
    if (auto* attached = self.client.load())
        (attached->*request)();
    else
        self.*heldUntilAttached = true;
}

const void* ClapHost::getExtension (const clap_host* h, const char* id)
{
    static const clap_host_log logExtension { log };

    // The entries answer "is this the main thread" and "is this the audio thread", in that order.
    static const clap_host_thread_check threadCheck {
        [] (const clap_host*) { return isMainThread(); },
        [] (const clap_host*) { return onAudioThread; },
    };

    static const clap_host_params params {
        [] (const clap_host* h, clap_param_rescan_flags flags) {
            if (auto* attached = from (h).client.load())
                attached->pluginRescannedParameters (flags);
        },
        [] (const clap_host*, clap_id, clap_param_clear_flags) {},
        [] (const clap_host* h) { forward (h, &Client::pluginRequestedFlush, &ClapHost::flushRequested); },
    };

    // Every state is asked for when needed, so a change marked here needs no action.
    static const clap_host_state state { [] (const clap_host*) {} };
    static const clap_host_latency latency { [] (const clap_host*) {} };

    // Resize-hint changes are ignored, resize requests go to the client, show and hide requests
    // are refused, and the closed notice is ignored.
    static const clap_host_gui gui {
        [] (const clap_host*) {},
        [] (const clap_host* h, uint32_t width, uint32_t height) {
            auto* attached = from (h).client.load();
            return attached != nullptr && attached->pluginRequestedResize (width, height);
        },
        [] (const clap_host*) { return false; },
        [] (const clap_host*) { return false; },
        [] (const clap_host*, bool) {},
    };

    static const clap_host_timer_support timerSupport { registerTimer, unregisterTimer };

    // When the options exclude timers, that entry is nullptr, so the lookup answers as it does for
    // an unknown ID.
    const std::pair<const char*, const void*> offered[] {
        { CLAP_EXT_LOG, &logExtension },
        { CLAP_EXT_THREAD_CHECK, &threadCheck },
        { CLAP_EXT_PARAMS, &params },
        { CLAP_EXT_STATE, &state },
        { CLAP_EXT_LATENCY, &latency },
        { CLAP_EXT_GUI, &gui },
        { CLAP_EXT_TIMER_SUPPORT, from (h).options.offerTimers ? &timerSupport : nullptr },
    };

    // A linear search by name; an ID matching no entry gives nullptr.
    for (const auto& [name, extension] : offered)
        if (std::strcmp (id, name) == 0)
            return extension;

    return nullptr;
}

bool ClapHost::registerTimer (const clap_host* h, uint32_t periodMs, clap_id* timerId)
{
    auto& self = from (h);
    // Only the main thread may register a timer, and a null ID pointer is refused.
    if (! isMainThread() || timerId == nullptr)
        return false;

    *timerId = self.nextTimerId++;
    // IDs start at 1 and only increase, so they are never reused. The period is capped at 60000 ms
    // so the cast to int cannot overflow: 4294967295 becomes 60000, and 0 becomes 1 inside
    // PluginTimer.
    self.timers[*timerId] = std::make_unique<PluginTimer> (self, *timerId, static_cast<int> (juce::jmin<uint32_t> (periodMs, 60000)));
    return true;
}

bool ClapHost::unregisterTimer (const clap_host* h, clap_id timerId)
{
    auto& self = from (h);
    // Erasing destroys the PluginTimer, whose destructor stops it; an unknown ID gives false.
    return isMainThread() && self.timers.erase (timerId) > 0;
}

void ClapHost::log (const clap_host* h, clap_log_severity severity, const char* message)
{
    const auto name = severityName (severity);
    if (name.isEmpty())
        return;

    auto& self = from (h);
    // The lock guards the list because log may be called from any thread.
    const juce::ScopedLock lock (self.problemsLock);
    self.problems.add (name + ": " + juce::String::fromUTF8 (message != nullptr ? message : ""));
}

juce::StringArray ClapHost::getReportedProblems() const
{
    const juce::ScopedLock lock (problemsLock);
    // Returns a copy taken under the lock, so the caller never reads the list while log adds to
    // it.
    return problems;
}
