#pragma once

#include <clap/clap.h>

#include <juce_events/juce_events.h>

#include <atomic>
#include <map>
#include <memory>

/** The host side of the CLAP API for one plug-in instance: the clap_host the plug-in is made
    with and the host extensions it may ask for (log, thread check, parameters, state, GUI,
    latency and the timers that drive a plug-in's event loop). Whatever the plug-in asks of its
    host goes to the Client, the hosting instance, which is attached once the plug-in is made
    (a request made before then waits for it). Also keeps what the plug-in logged as a warning
    or worse, including a report that this host broke a rule of the API. */
class ClapHost
{
public:
    /** What a plug-in asks of its host. */
    class Client
    {
    public:
        virtual ~Client() = default;

        /** The plug-in asked to be called on the main thread (any thread). */
        virtual void pluginRequestedCallback() = 0;
        /** The plug-in has parameter changes to hand over (any thread but the audio thread). */
        virtual void pluginRequestedFlush() = 0;
        /** The plug-in's parameters changed in the ways the flags say (main thread). */
        virtual void pluginRescannedParameters (clap_param_rescan_flags) = 0;
        /** The plug-in asks for its window to be this size (main thread). */
        virtual bool pluginRequestedResize (uint32_t width, uint32_t height) = 0;
        /** One of the plug-in's timers is due (main thread). */
        virtual void pluginTimerFired (clap_id timerId) = 0;
    };

    struct Options
    {
        /** Whether the plug-in may register timers. Without them a plug-in built on a
            framework before 7.0.6 has nothing that runs its editor's event loop. */
        bool offerTimers = true;
    };

    explicit ClapHost (Options);
    ~ClapHost();

    const clap_host* get() const noexcept { return &host; }

    /** Main thread only; the client must outlive the timers the plug-in registered. */
    void attach (Client&);

    /** What the plug-in logged as a warning, error or misbehaviour, one line each, oldest first. */
    juce::StringArray getReportedProblems() const;

    int getNumTimers() const noexcept { return static_cast<int> (timers.size()); }

    /** Marks the calling thread as the audio thread while it exists: the plug-in asks which
        thread it is on, and the host's answer must match the rules of the call. */
    class AudioThreadScope
    {
    public:
        AudioThreadScope() noexcept;
        ~AudioThreadScope();

        AudioThreadScope (const AudioThreadScope&) = delete;
        AudioThreadScope& operator= (const AudioThreadScope&) = delete;

    private:
        bool wasAudioThread;
    };

    ClapHost (const ClapHost&) = delete;
    ClapHost& operator= (const ClapHost&) = delete;

private:
    class PluginTimer;

    static ClapHost& from (const clap_host*) noexcept;
    /** Passes a request on to the client, or holds it until one is attached. */
    static void forward (const clap_host*, void (Client::*request)(), std::atomic<bool> ClapHost::*heldUntilAttached);
    static const void* getExtension (const clap_host*, const char* id);
    static bool registerTimer (const clap_host*, uint32_t periodMs, clap_id* timerId);
    static bool unregisterTimer (const clap_host*, clap_id timerId);
    static void log (const clap_host*, clap_log_severity, const char* message);

    std::atomic<Client*> client { nullptr };
    std::atomic<bool> callbackRequested { false }, flushRequested { false };
    Options options;
    clap_host host;

    std::map<clap_id, std::unique_ptr<PluginTimer>> timers;
    clap_id nextTimerId = 1;

    mutable juce::CriticalSection problemsLock;
    juce::StringArray problems;
};
