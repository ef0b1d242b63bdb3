/*
 * Checks that the processor's editor is a PanelEditor at 914 by 682 whose children include a
 * TarvelGUI panel filling it and a tooltip window, and that a resize asked for by the host keeps
 * that aspect ratio.
 */
#include "panel/PanelEditor.h"

#include <gtest/gtest.h>

TEST (PanelEditor, TheHostGetsThePanelWithTooltipsAtItsDefaultSize)
{
    TarvelAudioProcessor processor;
    // The caller owns what createEditorIfNeeded returns, so the unique_ptr deletes the editor at
    // the end of the test.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (nullptr, dynamic_cast<PanelEditor*> (editor.get()));

    EXPECT_EQ (914, editor->getWidth());
    EXPECT_EQ (682, editor->getHeight());

    TarvelGUI* panel = nullptr;
    bool hasTooltips = false;
    // Only direct children are looked at; a tooltip window anywhere among them is enough.
    for (auto* child : editor->getChildren())
    {
        if (auto* candidate = dynamic_cast<TarvelGUI*> (child))
            panel = candidate;
        hasTooltips = hasTooltips || dynamic_cast<juce::TooltipWindow*> (child) != nullptr;
    }

    ASSERT_NE (nullptr, panel);
    EXPECT_TRUE (hasTooltips);
    EXPECT_EQ (editor->getLocalBounds(), panel->getBounds());

    // Resizing from the host keeps the proportions and the panel fills the window.
    editor->getConstrainer()->setBoundsForComponent (editor.get(), { 0, 0, 1371, 700 }, false, false, true, true);
    EXPECT_NEAR (914.0 / 682.0, static_cast<double> (editor->getWidth()) / editor->getHeight(), 0.01);
    EXPECT_EQ (editor->getLocalBounds(), panel->getBounds());
}
