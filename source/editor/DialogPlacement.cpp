/*
 * Fits a dialog over the editor: its size is clamped to the editor, and it is raised to
 * minimumHeight where the editor allows, then centred.
 */
#include "DialogPlacement.h"

juce::Rectangle<int> DialogPlacement::fitOver (juce::Rectangle<int> dialog, juce::Rectangle<int> editor)
{
    const auto width = juce::jmin (dialog.getWidth(), editor.getWidth());
    const auto height = juce::jmin (juce::jmax (dialog.getHeight(), minimumHeight), editor.getHeight());
    return editor.withSizeKeepingCentre (width, height);
}
