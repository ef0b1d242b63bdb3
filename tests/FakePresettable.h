#pragma once

#include "presets/PresettableProcessor.h"

#include <functional>

/** An in-memory preset library that records what it is asked to do and can be told to
    refuse single renames, to show how the preset menu copes with a failing step. */
class FakePresettable : public PresettableProcessor
{
public:
    juce::StringArray userNames;
    juce::String currentName { "Presets" };
    bool currentIsUser = false;
    juce::StringArray calls;

    /** A rename written as "old -> new" that should fail. */
    juce::StringArray failingRenames;

    juce::StringArray getFactoryPresetNames() const override { return { "Neutral", "Wide 125" }; }
    juce::StringArray getUserPresetNames() const override { return userNames; }

    void loadFactoryPreset (const juce::String& name) override { calls.add ("load factory " + name); }

    bool saveUserPreset (const juce::String& name) override
    {
        calls.add ("save " + name);
        userNames.addIfNotAlreadyThere (name);
        return true;
    }

    bool loadUserPreset (const juce::String& name) override
    {
        calls.add ("load " + name);
        return userNames.contains (name);
    }

    bool deleteUserPreset (const juce::String& name) override
    {
        calls.add ("delete " + name);
        const auto index = userNames.indexOf (name);
        userNames.remove (index);
        return index >= 0;
    }

    bool renameUserPreset (const juce::String& oldName, const juce::String& newName) override
    {
        const auto call = oldName + " -> " + newName;
        calls.add ("rename " + call);

        if (failingRenames.contains (call) || ! userNames.contains (oldName) || userNames.contains (newName))
            return false;

        userNames.set (userNames.indexOf (oldName), newName);
        return true;
    }

    juce::String getCurrentPresetName() const override { return currentName; }
    juce::String getCurrentPresetDisplayName() const override { return currentName; }
    bool isCurrentPresetUser() const override { return currentIsUser; }

    bool canUndo() const override { return false; }
    bool canRedo() const override { return false; }
    void undo() override {}
    void redo() override {}
};
