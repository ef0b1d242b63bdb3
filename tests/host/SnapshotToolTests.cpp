#include "CommandRun.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
    CommandResult runSnapshot (const juce::StringArray& args)
    {
        juce::StringArray command { TARVEL_SNAPSHOT_EXECUTABLE };
        command.addArray (args);
        return runCommand (command, 60000);
    }

    /** How far a pixel leans towards the purple accent: blue above green. */
    int accentAt (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return c.getBlue() - c.getGreen();
    }
}

TEST (SnapshotTool, PaintsTheEditorAtTheAskedSizeAndState)
{
    const juce::TemporaryFile lit (".png"), unlit (".png");

    const auto litRun = runSnapshot ({ "--size", "900x660", "--set", "mono=on", "--meters", "-12,-12,0.5",
                                       "-o", lit.getFile().getFullPathName() });
    ASSERT_EQ (0, litRun.exitCode) << litRun.output;
    const auto unlitRun = runSnapshot ({ "--size", "900x660", "--set", "mono=on", "--set", "power=off",
                                         "-o", unlit.getFile().getFullPathName() });
    ASSERT_EQ (0, unlitRun.exitCode) << unlitRun.output;

    const auto litImage = juce::ImageFileFormat::loadFrom (lit.getFile());
    const auto unlitImage = juce::ImageFileFormat::loadFrom (unlit.getFile());
    ASSERT_TRUE (litImage.isValid());
    EXPECT_EQ (900, litImage.getWidth());
    EXPECT_EQ (660, litImage.getHeight());

    // Inside the MONO switch, left of its text: lit with the power on, dark with it off.
    EXPECT_GT (accentAt (litImage, 46, 504), 60);
    EXPECT_LT (accentAt (unlitImage, 46, 504), 20);
}

TEST (SnapshotTool, RejectsWhatItCannotPaintAndWritesNothing)
{
    const juce::TemporaryFile target (".png");

    for (const auto& args : { juce::StringArray { "--set", "loudness=3" }, juce::StringArray { "--size", "900" },
                              juce::StringArray { "--meters", "-12,-12" }, juce::StringArray { "--frobnicate" } })
    {
        auto withOutput = args;
        withOutput.addArray ({ "-o", target.getFile().getFullPathName() });

        const auto run = runSnapshot (withOutput);
        EXPECT_EQ (1, run.exitCode) << args.joinIntoString (" ");
        EXPECT_TRUE (run.output.contains ("tarvel-snapshot: error:")) << run.output;
        EXPECT_FALSE (target.getFile().exists());
    }

    EXPECT_EQ (1, runSnapshot ({ "--size", "900x660" }).exitCode) << "no output file named";
}
