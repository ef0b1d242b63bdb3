/*
 * Runs the snapshot tool as a child process with command-line options, then checks what it leaves
 * behind: the exit code, the printed error text and the PNG file's size and a few pixel colours.
 * Every test goes through runSnapshot, which puts the executable path in front of the given
 * arguments and gives runCommand a limit of 60000. Tests that save presets first set up a
 * ScopedTemporaryHome, so the saved file can be looked for under that folder. Menu pictures need a
 * display; the suite named SnapshotToolOnDisplay takes them, and the test before it expects a
 * refusal without one.
 */
#include "../ScopedTemporaryHome.h"
#include "CommandRun.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
    CommandResult runSnapshot (const juce::StringArray& args)
    {
        // The executable path comes first and the caller's arguments follow in their order, so
        // every run names the same tool.
        juce::StringArray command { TARVEL_SNAPSHOT_EXECUTABLE };
        command.addArray (args);
        return runCommand (command, 60000);
    }

    /** How far a pixel leans towards the purple accent: blue above green. */
    int accentAt (const juce::Image& image, int x, int y)
    {
        // Positive when blue outweighs green: a pixel of red 120, green 40, blue 200 gives 160,
        // and any grey gives 0.
        const auto c = image.getPixelAt (x, y);
        return c.getBlue() - c.getGreen();
    }
}

TEST (SnapshotTool, PaintsThePanelAtTheAskedSizeAndState)
{
    // A juce::TemporaryFile only picks a unique name, so each file exists only if the tool writes
    // it, and it is deleted when the object goes out of scope.
    const juce::TemporaryFile lit (".png"), unlit (".png");

    // A 725-pixel editor leaves 660 pixels to the panel under its 65-pixel menu bar.
    const auto litRun = runSnapshot ({ "--size", "900x725", "--panel-only", "--set", "mono=on", "--meters", "-12,-12,0.5",
                                       "-o", lit.getFile().getFullPathName() });
    // ASSERT rather than EXPECT, so a failed run ends the test before an image that was never
    // written is loaded; the tool's printed output comes with the failure.
    ASSERT_EQ (0, litRun.exitCode) << litRun.output;
    // Same size and MONO state as the lit run, but with the power off and no --meters values.
    const auto unlitRun = runSnapshot ({ "--size", "900x725", "--panel-only", "--set", "mono=on", "--set", "power=off",
                                         "-o", unlit.getFile().getFullPathName() });
    ASSERT_EQ (0, unlitRun.exitCode) << unlitRun.output;

    const auto litImage = juce::ImageFileFormat::loadFrom (lit.getFile());
    const auto unlitImage = juce::ImageFileFormat::loadFrom (unlit.getFile());
    ASSERT_TRUE (litImage.isValid());
    EXPECT_EQ (900, litImage.getWidth());
    // The width is untouched; only the height loses the menu bar.
    EXPECT_EQ (660, litImage.getHeight());

    // Inside the MONO switch, left of its text: lit with the power on, dark with it off.
    EXPECT_GT (accentAt (litImage, 46, 504), 60);
    // (46, 504) lies inside the MONO switch as the layout test places it on a 900 by 660 panel, at
    // x 38 to 157 and y 483 to 526. The gap between 60 and 20 keeps lit and dark apart.
    EXPECT_LT (accentAt (unlitImage, 46, 504), 20);
}

TEST (SnapshotTool, PaintsTheWholeEditorWithItsMenuBarAndPresetName)
{
    const ScopedTemporaryHome home;
    const juce::TemporaryFile picture (".png");

    // One run both saves a preset named Mine and selects another preset before painting.
    const auto run = runSnapshot ({ "--save-preset", "Mine", "--preset", "Wide 150", "-o", picture.getFile().getFullPathName() });
    ASSERT_EQ (0, run.exitCode) << run.output;

    const auto image = juce::ImageFileFormat::loadFrom (picture.getFile());
    ASSERT_TRUE (image.isValid());
    // With no --size the tool paints the whole editor, menu bar included, at 914 by 749.
    EXPECT_EQ (914, image.getWidth());
    EXPECT_EQ (749, image.getHeight());
    EXPECT_EQ (juce::Colour (0xFF0A0B0C), image.getPixelAt (2, 2)) << "the menu bar across the top";
    EXPECT_EQ (juce::Colour (0xFF181E24), image.getPixelAt (290, 12)) << "inside the preset button";

    // The path is joined from string literals and the TARVEL_VERSION macro at compile time, so the
    // preset is looked for in a folder for this build's version.
    EXPECT_TRUE (home.getFolder().getChildFile (".config/KorvaneAudio/Tarvel/version_" TARVEL_VERSION "/Presets/Mine.xml").existsAsFile());
    // A preset name that doesn't exist makes the tool end with exit code 1.
    EXPECT_EQ (1, runSnapshot ({ "--preset", "Nothing Like It", "-o", picture.getFile().getFullPathName() }).exitCode);
}

TEST (SnapshotTool, RejectsWhatItCannotPaintAndWritesNothing)
{
    const juce::TemporaryFile target (".png");

    // Each set must be refused: an unacceptable --set, a size with no height, two meter values
    // instead of three, an unknown option, a menu name it doesn't know, and a menu asked for
    // together with --panel-only.
    for (const auto& args : { juce::StringArray { "--set", "loudness=3" }, juce::StringArray { "--size", "900" },
                              juce::StringArray { "--meters", "-12,-12" }, juce::StringArray { "--frobnicate" },
                              juce::StringArray { "--menu", "help" }, juce::StringArray { "--menu", "presets", "--panel-only" } })
    {
        // A copy, so the list's own entry stays without -o for the failure message below.
        auto withOutput = args;
        withOutput.addArray ({ "-o", target.getFile().getFullPathName() });

        const auto run = runSnapshot (withOutput);
        EXPECT_EQ (1, run.exitCode) << args.joinIntoString (" ");
        EXPECT_TRUE (run.output.contains ("tarvel-snapshot: error:")) << run.output;
        // Not even an empty file may be left, so the arguments must be rejected before any output
        // is created.
        EXPECT_FALSE (target.getFile().exists());
    }

    // Without -o there is nowhere to write, which also ends with exit code 1.
    EXPECT_EQ (1, runSnapshot ({ "--size", "900x660" }).exitCode) << "no output file named";
}

TEST (SnapshotTool, PicturingAMenuNeedsADisplay)
{
    const juce::TemporaryFile target (".png");
    const auto run = runSnapshot ({ "--menu", "presets", "-o", target.getFile().getFullPathName() });
    EXPECT_EQ (1, run.exitCode);
    EXPECT_TRUE (run.output.contains ("needs a display")) << run.output;
    EXPECT_FALSE (target.getFile().exists());
}

TEST (SnapshotToolOnDisplay, PicturesTheEditorWithAMenuOpenBelowItsButton)
{
    const ScopedTemporaryHome home;
    const juce::TemporaryFile closed (".png"), presetsOpen (".png"), settingsOpen (".png");

    // Each call adds the same preset and its own output file, so the three pictures differ only in
    // the menu asked for. An EXPECT inside the lambda records a failure but still returns the
    // loaded image.
    const auto paint = [] (const juce::TemporaryFile& file, const juce::StringArray& extra)
    {
        auto args = extra;
        args.addArray ({ "--preset", "Wide 150", "-o", file.getFile().getFullPathName() });
        const auto run = runSnapshot (args);
        EXPECT_EQ (0, run.exitCode) << run.output;
        return juce::ImageFileFormat::loadFrom (file.getFile());
    };

    const auto withoutMenu = paint (closed, {});
    const auto withPresets = paint (presetsOpen, { "--menu", "presets" });
    const auto withSettings = paint (settingsOpen, { "--menu", "settings" });
    ASSERT_TRUE (withoutMenu.isValid() && withPresets.isValid() && withSettings.isValid());
    EXPECT_EQ (914, withPresets.getWidth());
    EXPECT_EQ (749, withPresets.getHeight());

    // The preset menu hangs below the preset button, the settings menu below the gear.
    EXPECT_NE (withoutMenu.getPixelAt (300, 150), withPresets.getPixelAt (300, 150));
    EXPECT_EQ (withoutMenu.getPixelAt (300, 150), withSettings.getPixelAt (300, 150));
    EXPECT_NE (withoutMenu.getPixelAt (860, 150), withSettings.getPixelAt (860, 150));
    // The bottom-left corner lies outside the preset menu, so that picture still matches the
    // closed one there.
    EXPECT_EQ (withoutMenu.getPixelAt (20, 700), withPresets.getPixelAt (20, 700));
}
