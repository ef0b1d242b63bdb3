#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the menu bar's dialogs go: over the editor, so that a dialog never hides behind
    or reaches beyond the window it belongs to, yet tall enough for its text and buttons. */
class DialogPlacement
{
public:
    static constexpr int minimumHeight = 175;

    /** The dialog's bounds centred on the editor: no wider or higher than the editor, and at
        least minimumHeight high where the editor is. */
    static juce::Rectangle<int> fitOver (juce::Rectangle<int> dialog, juce::Rectangle<int> editor);
};
