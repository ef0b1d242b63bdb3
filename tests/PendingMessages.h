#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
    // One step of the framework's own message loop (in juce::detail from JUCE 8 on). The
    // test programs run no loop: what the framework posts to the message thread, such as a
    // text editor's key notifications, runs only when a test delivers it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Runs everything queued for the message thread, until the queue is empty. */
inline void deliverPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Runs the message loop as a host's would, the display's events and timers included, until
    the condition holds or the time is up; true when it holds. What a window system does
    arrives when it arrives, later on a busy machine: tests wait for it, not for a fixed
    amount of work or time. */
inline bool deliverMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    for (;;)
    {
        deliverPendingMessages();
        if (condition())
            return true;

        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::Thread::sleep (2);
    }
}

/** Like deliverMessagesUntil, for what may show only for a moment, such as a menu that a
    screen with no window manager closes again: the condition is checked after every single
    message rather than once the queue is empty. */
inline bool deliverMessagesUntilSeen (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    for (;;)
    {
        if (condition())
            return true;

        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    }
}
