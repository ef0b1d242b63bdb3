/*
 * Test base: a processor and a menu bar sized 914 by 67 and linked to it. The temporary home is
 * declared first, so it exists before the other members are built and goes away after them.
 * `button` finds an `IconButton` child by its component name and throws if none matches.
 * `withArrow` appends two spaces and the character 0x25BE.
 */
#pragma once

#include "MenuDescription.h"
#include "PendingMessages.h"
#include "ScopedTemporaryHome.h"
#include "editor/MenuBar.h"
#include "processor/TarvelAudioProcessor.h"

#include <gtest/gtest.h>

/** A menu bar of the usual size on a fresh processor, with its own per-user folder. */
class MenuBarFixture : public ::testing::Test
{
protected:
    ScopedTemporaryHome home;
    TarvelAudioProcessor processor;
    MenuBar menuBar;

    MenuBarFixture()
    {
        menuBar.setSize (914, 67);
        menuBar.setPresettableProcessor (&processor);
    }

    IconButton& button (const juce::String& name)
    {
        for (auto* child : menuBar.getChildren())
            if (auto* candidate = dynamic_cast<IconButton*> (child); candidate != nullptr && candidate->getName() == name)
                return *candidate;

        /* Throwing makes a missing button fail the test instead of handing back a null reference. */
        throw std::runtime_error ("no such button on the menu bar");
    }

    juce::String presetButtonText() { return button ("Preset").getText(); }

    static juce::String withArrow (const juce::String& text) { return text + "  " + juce::String::charToString (0x25BE); }
};
