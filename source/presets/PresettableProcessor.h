#pragma once

#include <juce_core/juce_core.h>

/** The preset and undo functions of the processor, as the editor's menu bar reaches them.
    The user interface never touches preset files, parameters or the undo history itself.
    Every operation runs on the message thread. */
class PresettableProcessor
{
public:
    virtual ~PresettableProcessor() = default;

    /** The built-in presets, in menu order. */
    virtual juce::StringArray getFactoryPresetNames() const = 0;

    /** The user presets in the preset folder, sorted ignoring case. */
    virtual juce::StringArray getUserPresetNames() const = 0;

    /** Applies a built-in preset as one undo step; an unknown name applies "Neutral". */
    virtual void loadFactoryPreset (const juce::String& name) = 0;

    virtual bool saveUserPreset (const juce::String& name) = 0;
    virtual bool loadUserPreset (const juce::String& name) = 0;
    virtual bool deleteUserPreset (const juce::String& name) = 0;
    virtual bool renameUserPreset (const juce::String& oldName, const juce::String& newName) = 0;

    /** "Presets" while no preset has been chosen. */
    virtual juce::String getCurrentPresetName() const = 0;

    /** The current name, followed by " *" once a parameter has changed since it was set. */
    virtual juce::String getCurrentPresetDisplayName() const = 0;

    virtual bool isCurrentPresetUser() const = 0;

    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
};
