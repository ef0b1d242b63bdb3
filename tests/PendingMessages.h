#pragma once

#include <juce_events/juce_events.h>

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
