/*
 * Starts the standalone app on a virtual 1280 by 800 screen through a wrapper script that saves a
 * screenshot, then reads the window's position and size back out of the xwininfo report in the
 * run's output. It checks that the window is big enough and counts distinct colours in the
 * screenshot inside that window, to tell a painted editor from an empty window.
 */
#include "../ScopedTemporaryHome.h"
#include "CommandRun.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
    /** A number from xwininfo's report, such as "Width:" or "Absolute upper-left X:". */
    int windowInfo (const juce::String& report, const juce::String& label)
    {
        // Returns the number after the first line whose trimmed text starts with the label; -1
        // when no line does, which fails the size checks that follow.
        for (const auto& line : juce::StringArray::fromLines (report))
            if (line.trim().startsWith (label))
                return line.fromFirstOccurrenceOf (label, false, false).trim().getIntValue();

        return -1;
    }
}

TEST (StandaloneAppTest, StartsHeadlessWithTheEditorInItsWindow)
{
    const ScopedTemporaryHome home;   // the app keeps its audio settings there
    const juce::TemporaryFile screenshot (".png");

    // The run on a display may take up to 120000, twice the snapshot tool's limit.
    const auto run = runCommand ({ TARVEL_RUN_ON_DISPLAY, "--screen", "1280x800x24",
                                   TARVEL_STANDALONE_WINDOW_SCRIPT, screenshot.getFile().getFullPathName(),
                                   TARVEL_STANDALONE_APP },
                                 120000);
    ASSERT_EQ (0, run.exitCode) << run.output;

    // Rectangle takes x, y, width and height in that order, matching the four labels here.
    const juce::Rectangle<int> window { windowInfo (run.output, "Absolute upper-left X:"),
                                        windowInfo (run.output, "Absolute upper-left Y:"),
                                        windowInfo (run.output, "Width:"),
                                        windowInfo (run.output, "Height:") };
    EXPECT_GE (window.getWidth(), 300) << run.output;
    EXPECT_GE (window.getHeight(), 200) << run.output;

    const auto image = juce::ImageFileFormat::loadFrom (screenshot.getFile());
    ASSERT_TRUE (image.isValid());
    // Clipped to the screenshot, so a window partly off screen is sampled only where it shows.
    const auto area = window.getIntersection (image.getBounds());
    ASSERT_FALSE (area.isEmpty()) << run.output;

    // An editor draws controls and text: many colours, where an empty window has one.
    std::set<juce::uint32> colours;
    // Every second pixel in both directions, a quarter of the area.
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            colours.insert (image.getPixelAt (x, y).getARGB());

    EXPECT_GE (colours.size(), 16u);
}
