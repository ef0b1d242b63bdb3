/*
 * Checks DialogPlacement::fitOver, which takes a dialog's bounds and the editor's and returns
 * bounds no wider or higher than the editor, at least 175 pixels high where the editor allows, and
 * centred on it. The dialog's own position never counts, so every case starts at 30, 40.
 */
#include "editor/DialogPlacement.h"

#include <gtest/gtest.h>

TEST (DialogPlacement, DialogsFitOverTheEditorAtLeast175PixelsHighAndCentredOnIt)
{
    const juce::Rectangle<int> editor (100, 80, 949, 778);

    struct Case
    {
        juce::Rectangle<int> editor;
        int width, height, fittedWidth, fittedHeight;
    };
    const Case cases[] {
        { editor, 400, 100, 400, 175 },    // raised to the least height
        { editor, 400, 900, 400, 778 },    // no higher than the editor
        { editor, 1200, 300, 949, 300 },   // no wider than it
        { editor, 500, 200, 500, 200 },
        { editor, 1200, 900, 949, 778 },
        { { 0, 0, 300, 120 }, 200, 100, 200, 120 },   // an editor lower than the least height
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " over " + c.editor.toString());
        const auto fitted = DialogPlacement::fitOver ({ 30, 40, c.width, c.height }, c.editor);

        EXPECT_EQ (c.fittedWidth, fitted.getWidth());
        EXPECT_EQ (c.fittedHeight, fitted.getHeight());
        // Odd sizes cannot be centred exactly in whole pixels, so a difference of one is allowed.
        EXPECT_NEAR (c.editor.getCentreX(), fitted.getCentreX(), 1);
        EXPECT_NEAR (c.editor.getCentreY(), fitted.getCentreY(), 1);
    }
}
