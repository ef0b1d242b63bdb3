// The editor window without a display: the size policy then works on the assumed work
// area of 1920 x 1040 pixels.

#include "ScopedTemporaryHome.h"
#include "editor/TarvelAudioProcessorEditor.h"

#include <gtest/gtest.h>

namespace
{
    // The editor is cast to its concrete type and owned by the returned unique_ptr, so it is
    // deleted when the caller's pointer goes.
    std::unique_ptr<TarvelAudioProcessorEditor> openEditor (TarvelAudioProcessor& processor)
    {
        return std::unique_ptr<TarvelAudioProcessorEditor> (
            dynamic_cast<TarvelAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    }

    juce::Rectangle<int> sizeOf (const juce::Component& c) { return { c.getWidth(), c.getHeight() }; }

    /** What the host does when the user drags the window's corner to this size. */
    void dragCornerTo (juce::AudioProcessorEditor& editor, int width, int height)
    {
        // The two false and two true flags stretch only the bottom and right edges, as a drag on
        // the bottom-right corner does, and the constrainer applies its ratio and limits.
        editor.getConstrainer()->setBoundsForComponent (&editor, editor.getBounds().withSize (width, height),
                                                        false, false, true, true);
    }
}

// Each test gets its own temporary home and a fresh processor, so saved sizes and settings never
// carry over between tests.
class EditorWindow : public ::testing::Test
{
protected:
    ScopedTemporaryHome home;
    TarvelAudioProcessor processor;
};

TEST_F (EditorWindow, OpensWithTheMenuBarOverThePanelAtTheComputedSize)
{
    const auto editor = openEditor (processor);
    ASSERT_NE (nullptr, editor);

    // 914 x 749 keeps the ratio of the 949 x 778 size; the menu bar gets 749 x 0.09 = 67.4,
    // rounded to 67, and the panel the other 682.
    EXPECT_EQ (juce::Rectangle<int> (914, 749), sizeOf (*editor));
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 914, 67), editor->getMenuBar().getBounds());
    EXPECT_EQ (juce::Rectangle<int> (0, 67, 914, 682), editor->getPanel().getBounds());
    EXPECT_TRUE (editor->getMenuBar().isVisible() && editor->getPanel().isVisible());

    // The computed size is kept in the state at once.
    EXPECT_TRUE (processor.isSavedWindowSizeSet());
    EXPECT_EQ (914.0f, processor.getSavedWindowWidth());
    EXPECT_EQ (749.0f, processor.getSavedWindowHeight());

    const auto tooltipWindows = std::count_if (editor->getChildren().begin(), editor->getChildren().end(),
                                               [] (auto* c) { return dynamic_cast<juce::TooltipWindow*> (c) != nullptr; });
    // Exactly one TooltipWindow is expected among the editor's direct children.
    EXPECT_EQ (1, tooltipWindows) << "the controls' tooltips need a tooltip window";
}

TEST_F (EditorWindow, CornerDragsKeepTheRatioAndLimitsAndAreStoredForTheNextEditor)
{
    {
        const auto editor = openEditor (processor);
        dragCornerTo (*editor, 1200, 700);
        // 1200 x 700 is off the ratio, and the constrainer brings it back to about 1.22, as 949 /
        // 778 = 1.2198.
        EXPECT_NEAR (1.22, editor->getWidth() / static_cast<double> (editor->getHeight()), 0.005);
        EXPECT_EQ (static_cast<float> (editor->getWidth()), processor.getSavedWindowWidth());
        EXPECT_EQ (static_cast<float> (editor->getHeight()), processor.getSavedWindowHeight());

        dragCornerTo (*editor, 3000, 3000);
        // The limits keep the same ratio: 1500 / 1230 and 400 / 328 are both about 1.2195.
        EXPECT_LE (editor->getWidth(), 1500);
        EXPECT_LE (editor->getHeight(), 1230);

        dragCornerTo (*editor, 100, 100);
        EXPECT_GE (editor->getWidth(), 400);
        EXPECT_GE (editor->getHeight(), 328);

        dragCornerTo (*editor, 1098, 900);
        // 1098 x 900 is on the ratio, so it is kept, and 900 x 0.09 = 81 leaves 819 for the panel.
        EXPECT_EQ (juce::Rectangle<int> (0, 81, 1098, 819), editor->getPanel().getBounds())
            << "the menu bar takes 9 % of the height, the panel the rest";
    }

    // Through the host's state chunk into a new instance and a new editor.
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    TarvelAudioProcessor restored;
    // The chunk goes into a second processor, as a host restores a saved session.
    restored.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

    const auto reopened = openEditor (restored);
    EXPECT_EQ (juce::Rectangle<int> (1098, 900), sizeOf (*reopened));
}

TEST_F (EditorWindow, AStoredSizeIsLimitedButNotForcedOntoTheRatio)
{
    struct Case { float width, height; int expectedWidth, expectedHeight; };
    // 1000 x 500 lies within the limits and is kept although off the ratio; 3000 x 3000 is cut to
    // the largest size and 200 x 100 raised to the smallest.
    const Case cases[] { { 3000.0f, 3000.0f, 1500, 1230 }, { 1000.0f, 500.0f, 1000, 500 }, { 200.0f, 100.0f, 400, 328 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        processor.setSavedWindowSize (c.width, c.height);
        const auto editor = openEditor (processor);
        EXPECT_EQ (juce::Rectangle<int> (c.expectedWidth, c.expectedHeight), sizeOf (*editor));
        // Opening must leave the stored value as it was, even when the editor opened at a limited
        // size.
        EXPECT_EQ (c.width, processor.getSavedWindowWidth()) << "opening writes nothing back";
    }
}
