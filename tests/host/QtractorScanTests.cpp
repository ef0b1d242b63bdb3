#include "CommandRun.h"

#include <gtest/gtest.h>

// Qtractor itself needs the ALSA sequencer, which a machine without sound hardware lacks; its
// plug-in scan helper, which the host runs to list a plug-in file, needs none.

TEST (QtractorScanTest, ListsTheClapWithItsPortsAndParameters)
{
    // The helper reads "CLAP:<file>" lines and answers each plug-in with a line of its own:
    // format|name|audio in:out|MIDI in:out|parameters in:out|capabilities|file|index|ID.
    const auto scanned = runCommand ({ "/bin/sh", "-c", "printf 'CLAP:%s\\n' \"$1\" | \"$0\"",
                                       TARVEL_QTRACTOR_PLUGIN_SCAN, TARVEL_TEST_CLAP });
    ASSERT_EQ (0, scanned.exitCode) << scanned.output;

    juce::String entry;
    for (const auto& line : juce::StringArray::fromLines (scanned.output))
        if (line.startsWith ("CLAP|"))
            entry = line;

    const auto fields = juce::StringArray::fromTokens (entry, "|", "");
    ASSERT_GE (fields.size(), 7) << scanned.output;
    EXPECT_EQ (juce::String ("Tarvel"), fields[1]);
    EXPECT_EQ (juce::String ("2:2"), fields[2]);    // stereo in and out
    EXPECT_EQ (juce::String ("0:0"), fields[3]);    // no MIDI
    EXPECT_EQ (juce::String ("11:0"), fields[4]);   // eleven parameters, none an output
    EXPECT_TRUE (fields[5].contains ("GUI")) << fields[5];
    EXPECT_EQ (juce::String (TARVEL_TEST_CLAP), fields[6]);
}
