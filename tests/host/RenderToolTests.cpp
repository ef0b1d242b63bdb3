/*
 * Runs the render command-line tool as a child process against audio written into a scratch
 * folder, then reads back what it wrote and what it printed, and also tests three of its parts
 * directly: preset lookup, float-to-integer sample conversion and command-line parsing. Each
 * fixture test gets its own temporary home and a scratch folder made in SetUp and deleted in
 * TearDown. Many checks compare renders byte for byte, so they hold only if equal input and
 * settings give equal output on every run and in every plug-in format. The signal test starts the
 * tool with posix_spawn instead of runCommand so it can signal the running process and read its
 * raw wait status.
 */
#include "../ScopedTemporaryHome.h"
#include "RenderToolFixtures.h"
#include "CommandRun.h"
#include "PresetCatalogue.h"
#include "RenderOptions.h"
#include "SampleWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // Puts the built tool's path in front of the given arguments, so tests pass only the tool's
    // own options, and runs every render with the same limit of 60000.
    CommandResult runRender (const juce::StringArray& args)
    {
        juce::StringArray command { TARVEL_RENDER_EXECUTABLE };
        command.addArray (args);
        return runCommand (command, 60000);
    }

    /** The first bytes of a file, cut off there. */
    void writeCutCopy (const juce::File& whole, const juce::File& cut, juce::int64 bytes)
    {
        // Asserts the cut length is below the file's size, so the copy really lacks bytes; a
        // failed ASSERT returns from this void helper before anything is written.
        const auto data = fileBytes (whole);
        ASSERT_LT (bytes, static_cast<juce::int64> (data.getSize()));
        ASSERT_TRUE (cut.replaceWithData (data.getData(), static_cast<size_t> (bytes)));
    }

    /** A short WAV whose samples are in an encoding JUCE cannot read. */
    void writeUnreadableWav (const juce::File& file, short formatTag, short bits)
    {
        // Builds a minimal RIFF file by hand: the RIFF size of 100 counts "WAVE" (4), the fmt
        // chunk header and body (8 + 16), the data chunk header (8) and 64 zero bytes of samples.
        // The channel count is 1 and the rate is 48000. For bits 64 the byte rate is 384000 and
        // the block align is 8; for bits 4 they come out as 24000 and 0.
        juce::MemoryOutputStream out;
        const auto chunk = [&out] (const char* id, int size) { out.write (id, 4); out.writeInt (size); };
        chunk ("RIFF", 4 + 8 + 16 + 8 + 64);
        out.write ("WAVE", 4);
        chunk ("fmt ", 16);
        out.writeShort (formatTag);
        out.writeShort (1);
        out.writeInt (48000);
        out.writeInt (48000 * bits / 8);
        out.writeShort (static_cast<short> (bits / 8));
        out.writeShort (bits);
        chunk ("data", 64);
        out.writeRepeatedByte (0, 64);
        ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
    }

    /** The status a shell shows for a process: its exit code, or 128 + the signal that ended it. */
    int shellStatus (int waitStatus)
    {
        // For example, SIGINT (2) gives 130, SIGTERM (15) gives 143 and SIGHUP (1) gives 129,
        // which are the statuses the signal test expects.
        return WIFSIGNALED (waitStatus) ? 128 + WTERMSIG (waitStatus) : WEXITSTATUS (waitStatus);
    }
}

class RenderToolTest : public ::testing::Test
{
protected:
    ScopedTemporaryHome home;   // the tool reads user presets from here
    // Gives a unique path that does not exist yet; SetUp makes it a directory.
    juce::TemporaryFile folderName;
    juce::File folder;

    // A failed ASSERT here stops the test before its body runs, so no test writes into a folder
    // that could not be made.
    void SetUp() override
    {
        folder = folderName.getFile();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Tests give the tool absolute paths, so the child's working directory never changes where
    // files are read or written.
    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }
};

// With no input file the tool renders a built-in demo. The test checks that the width setting is
// echoed as 150.00 and that the result is stereo at 48 kHz and not silent, with a peak above 0.1.
TEST_F (RenderToolTest, RendersTheDemoAndReportsIdentitySettingsAndLevels)
{
    const auto result = runRender ({ "-o", path ("demo.wav"), "--set", "width=150" });

    ASSERT_EQ (0, result.exitCode) << result.output;
    EXPECT_TRUE (result.output.contains ("Tarvel " TARVEL_VERSION " by Korvane Audio"));
    EXPECT_TRUE (result.output.contains ("demo signal"));
    EXPECT_TRUE (result.output.containsWholeWord ("150.00"));
    EXPECT_TRUE (result.output.contains ("RMS left:"));
    EXPECT_TRUE (result.output.contains ("Correlation:"));

    double rate = 0.0;
    const auto rendered = readAudio (folder.getChildFile ("demo.wav"), &rate);
    EXPECT_EQ (2, rendered.getNumChannels());
    EXPECT_EQ (48000.0, rate);
    EXPECT_GT (rendered.getMagnitude (0, 0, rendered.getNumSamples()), 0.1f);
}

// A block size of 333 does not divide 30000 (90 blocks cover 29970, leaving 30 frames), so the
// short last block is exercised; memcmp then proves the neutral render copies every float bit for
// bit.
TEST_F (RenderToolTest, NeutralRenderOfAFloatWavIsBitExactAndWidthZeroIsMono)
{
    const auto input = noise (2, 30000);
    writeAudio (folder.getChildFile ("in.wav"), input, 44100.0, 32);

    const auto neutral = runRender ({ path ("in.wav"), "-o", path ("neutral.wav"), "--block-size", "333" });
    ASSERT_EQ (0, neutral.exitCode) << neutral.output;
    const auto same = readAudio (folder.getChildFile ("neutral.wav"));
    ASSERT_EQ (input.getNumSamples(), same.getNumSamples());
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (0, std::memcmp (input.getReadPointer (c), same.getReadPointer (c), sizeof (float) * 30000));

    // Width 0 must make both channels equal to within 1e-6, and the printed correlation must read
    // exactly 1.000.
    const auto folded = runRender ({ path ("in.wav"), "-o", path ("mono.wav"), "--set", "width=0" });
    ASSERT_EQ (0, folded.exitCode) << folded.output;
    EXPECT_TRUE (folded.output.contains ("Correlation: 1.000"));
    const auto mono = readAudio (folder.getChildFile ("mono.wav"));
    for (int n = 0; n < mono.getNumSamples(); ++n)
        ASSERT_NEAR (mono.getSample (0, n), mono.getSample (1, n), 1.0e-6f) << "sample " << n;
}

// Renders once through the default bundle, then through each other format with the same preset and
// settings, and requires identical bytes in both channels. Any difference in parameter mapping or
// in smoothing at the start between formats fails this test.
TEST_F (RenderToolTest, RendersThroughTheLv2AndTheClapAsThroughTheVst3FromTheFirstFrame)
{
    writeAudio (folder.getChildFile ("in.wav"), noise (2, 20000), 48000.0, 32);
    const juce::StringArray settings { "--preset", "Mono Bass 120", "--set", "width=0", "--set", "invertL=on",
                                       "--set", "swapLR=on", "--set", "output=-6" };

    auto vst3Args = juce::StringArray { path ("in.wav"), "-o", path ("vst3.wav") };
    vst3Args.addArray (settings);
    const auto throughVst3 = runRender (vst3Args);
    ASSERT_EQ (0, throughVst3.exitCode) << throughVst3.output;
    const auto fromVst3 = readAudio (folder.getChildFile ("vst3.wav"));

    // Pairs a plug-in path with the identity suffix the tool prints after the vendor line for that
    // format.
    struct Format
    {
        const char* plugin;
        const char* identity;
    };
    const Format formats[] {
        { TARVEL_TEST_LV2_BUNDLE, "(Spatial Plugin, LV2)" },
        { TARVEL_TEST_CLAP, "(audio-effect|stereo|utility, CLAP)" },
    };

    for (const auto& format : formats)
    {
        SCOPED_TRACE (format.plugin);
        auto args = juce::StringArray { path ("in.wav"), "-o", path ("other.wav"), "--plugin", format.plugin };
        args.addArray (settings);
        const auto throughOther = runRender (args);
        ASSERT_EQ (0, throughOther.exitCode) << throughOther.output;
        // The report must name the bundle actually loaded, by its file name.
        EXPECT_TRUE (throughOther.output.contains (juce::File (format.plugin).getFileName()));
        EXPECT_TRUE (throughOther.output.contains ("Tarvel " TARVEL_VERSION " by Korvane Audio " + juce::String (format.identity)))
            << throughOther.output;

        // The settings are in place before the first sample in every format, not ramped to.
        const auto fromOther = readAudio (folder.getChildFile ("other.wav"));
        // Length and channel count are asserted first, so the memcmp below never reads past the
        // end of either buffer.
        ASSERT_EQ (20000, fromOther.getNumSamples());
        ASSERT_EQ (2, fromOther.getNumChannels());
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (0, std::memcmp (fromVst3.getReadPointer (c), fromOther.getReadPointer (c), sizeof (float) * 20000))
                << "channel " << c;
        EXPECT_EQ (fromOther.getSample (0, 0), fromOther.getSample (1, 0));   // folded to mono from the first frame
    }
}

TEST_F (RenderToolTest, RefusesAnLv2BundleThatAnInstalledCopyHides)
{
    // The installed copy goes into the .lv2 folder of the current user home. The renderer must
    // refuse the built bundle with a message naming that copy, and it must leave no output file
    // behind.
    const juce::File built (TARVEL_TEST_LV2_BUNDLE);
    const auto installed = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".lv2/Tarvel.lv2");
    ASSERT_TRUE (installed.createDirectory());
    ASSERT_TRUE (built.copyDirectoryTo (installed));

    const auto hidden = runRender ({ "-o", path ("out.wav"), "--plugin", built.getFullPathName() });
    EXPECT_NE (0, hidden.exitCode);
    EXPECT_TRUE (hidden.output.contains ("hidden by the copy in " + installed.getFullPathName())) << hidden.output;
    EXPECT_FALSE (folder.getChildFile ("out.wav").exists());

    // Naming the installed copy itself is accepted, so the refusal applies only to a bundle that
    // another one hides.
    const auto fromInstalled = runRender ({ "-o", path ("out.wav"), "--plugin", installed.getFullPathName() });
    EXPECT_EQ (0, fromInstalled.exitCode) << fromInstalled.output;
}

// Covers a 22050 Hz, 1-channel, 24-bit FLAC input. With no -o, the output is written beside the
// input under the input's base name with a suffix and a .wav extension.
TEST_F (RenderToolTest, HandlesMonoFilesFlacAndTheDefaultOutputName)
{
    writeAudio (folder.getChildFile ("voice.flac"), noise (1, 20000), 22050.0, 24);

    const auto result = runRender ({ path ("voice.flac"), "--set", "invertL=on" });
    ASSERT_EQ (0, result.exitCode) << result.output;
    EXPECT_TRUE (result.output.contains ("(22050 Hz, 1 ch, 24-bit FLAC)")) << result.output;

    const auto output = readAudio (folder.getChildFile ("voice-tarvel.wav"));
    const auto input = readAudio (folder.getChildFile ("voice.flac"));
    ASSERT_EQ (1, output.getNumChannels());
    ASSERT_EQ (input.getNumSamples(), output.getNumSamples());
    // invertL on a mono file must negate every sample exactly, with no gain or rounding error.
    for (int n = 0; n < input.getNumSamples(); ++n)
        ASSERT_EQ (-input.getSample (0, n), output.getSample (0, n)) << "sample " << n;

    const auto toFlac = runRender ({ path ("voice.flac"), "-o", path ("out.flac") });
    ASSERT_EQ (0, toFlac.exitCode) << toFlac.output;
    EXPECT_EQ (20000, readAudio (folder.getChildFile ("out.flac")).getNumSamples());
}

// Each case gives the input, the output, the --bits value or null for none, the expected bit depth
// and float flag from the header, the format text that must be printed, and whether samples must
// round-trip exactly. With no --bits the output keeps the input's format, except float input
// written to FLAC or AIFF, which comes out as 24-bit.
TEST_F (RenderToolTest, KeepsTheInputSampleFormatOrTheOneAskedForAndConvertsExactly)
{
    // Noise up to nearly full scale, where a conversion that truncates comes out a step low.
    const auto loud = noise (2, 30000, 0.99f);
    writeAudio (folder.getChildFile ("16.wav"), loud, 44100.0, 16);
    writeAudio (folder.getChildFile ("24.wav"), loud, 44100.0, 24);
    writeAudio (folder.getChildFile ("24.flac"), loud, 44100.0, 24);
    writeAudio (folder.getChildFile ("16.aiff"), loud, 44100.0, 16);
    writeAudio (folder.getChildFile ("float.wav"), loud, 44100.0, 32);

    struct Case { const char* input; const char* output; const char* bits; int outBits; bool isFloat; const char* written; bool exact; };
    const Case cases[] {
        { "16.wav",    "a.wav",   nullptr, 16, false, "16-bit WAV",        true },
        { "24.wav",    "b.wav",   nullptr, 24, false, "24-bit WAV",        true },
        { "24.wav",    "c.flac",  nullptr, 24, false, "24-bit FLAC",       true },
        { "24.flac",   "d.aiff",  nullptr, 24, false, "24-bit AIFF",       true },
        { "16.aiff",   "e.flac",  nullptr, 16, false, "16-bit FLAC",       true },
        { "float.wav", "f.wav",   nullptr, 32, true,  "32-bit float WAV",  true },
        { "float.wav", "g.flac",  nullptr, 24, false, "24-bit FLAC",       false },
        { "float.wav", "h.aiff",  nullptr, 24, false, "24-bit AIFF",       false },
        { "24.wav",    "i.wav",   "16",    16, false, "16-bit WAV",        false },
        { "16.wav",    "j.wav",   "32f",   32, true,  "32-bit float WAV",  true },
        { "16.wav",    "k.flac",  "24",    24, false, "24-bit FLAC",       true },
    };

    // A separate reader checks the bit depth and float flag actually stored in each output header,
    // apart from what the tool prints.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (juce::String (testCase.input) + " to " + testCase.output);
        juce::StringArray args { path (testCase.input), "-o", path (testCase.output) };
        if (testCase.bits != nullptr)
            args.addArray ({ "--bits", testCase.bits });

        const auto result = runRender (args);
        ASSERT_EQ (0, result.exitCode) << result.output;
        EXPECT_TRUE (result.output.contains (juce::String ("Written:     44100 Hz, 2 ch, ") + testCase.written)) << result.output;
        // A format change with no clipping must not print a warning.
        EXPECT_FALSE (result.output.contains ("warning")) << result.output;

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (folder.getChildFile (testCase.output)));
        ASSERT_NE (nullptr, reader);
        EXPECT_EQ (testCase.outBits, static_cast<int> (reader->bitsPerSample));
        EXPECT_EQ (testCase.isFloat, reader->usesFloatingPointData);

        const auto input = readAudio (folder.getChildFile (testCase.input));
        const auto output = readAudio (folder.getChildFile (testCase.output));
        ASSERT_EQ (input.getNumSamples(), output.getNumSamples());

        // Exact where the output holds the input; else within half a step of the output's.
        const auto tolerance = testCase.exact ? 0.0f : 0.5f / static_cast<float> (1 << (testCase.outBits - 1));
        int outside = 0;
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < input.getNumSamples(); ++n)
                outside += std::abs (output.getSample (c, n) - input.getSample (c, n)) > tolerance ? 1 : 0;
        EXPECT_EQ (0, outside);
    }

    // A float WAV has the 18-byte format chunk and the fact chunk that readers expect of it.
    const auto header = fileBytes (folder.getChildFile ("f.wav"));
    const auto* bytes = static_cast<const char*> (header.getData());
    // Searches only the first 200 bytes and returns -1 when the id is absent, so the ASSERT_GT
    // checks below also catch a missing chunk.
    const auto chunkAt = [bytes] (const char* id) {
        const auto* end = bytes + 200;
        const auto* found = std::search (bytes, end, id, id + 4);
        return found == end ? -1 : static_cast<int> (found - bytes);
    };
    ASSERT_GT (chunkAt ("fmt "), 0);
    ASSERT_GT (chunkAt ("fact"), chunkAt ("fmt "));
    // Offset 4 past "fmt " holds the chunk size (18 includes the extension-size field); offset 8
    // holds the format tag, 3 for IEEE float.
    EXPECT_EQ (18u, juce::ByteOrder::littleEndianInt (bytes + chunkAt ("fmt ") + 4));
    EXPECT_EQ (3, juce::ByteOrder::littleEndianShort (bytes + chunkAt ("fmt ") + 8));
    // The fact chunk's sample count follows its 8-byte header and must equal the 30000 frames
    // written.
    EXPECT_EQ (30000u, juce::ByteOrder::littleEndianInt (bytes + chunkAt ("fact") + 8));
}

TEST_F (RenderToolTest, WarnsOnceWhenAnIntegerOutputClips)
{
    // The first 100 frames alternate between 1.5 and -1.25 in both channels, so 100 frames × 2
    // channels = 200 samples exceed full scale. The warning must report that total once.
    juce::AudioBuffer<float> hot (2, 1000);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 1000; ++n)
            hot.setSample (c, n, n < 100 ? (n % 2 == 0 ? 1.5f : -1.25f) : 0.5f);
    writeAudio (folder.getChildFile ("hot.wav"), hot, 48000.0, 32);

    const auto clipped = runRender ({ path ("hot.wav"), "-o", path ("hot16.wav"), "--bits", "16" });
    ASSERT_EQ (0, clipped.exitCode) << clipped.output;
    EXPECT_TRUE (clipped.output.contains ("tarvel-render: warning: 200 samples clipped at full scale in the 16-bit output; "
                                          "use --bits 32f (WAV) or a lower Output")) << clipped.output;
    const auto output = readAudio (folder.getChildFile ("hot16.wav"));
    // +1.0 has no 16-bit value, so 1.5 clips to the top step of 32767 / 32768, while -1.25 clips
    // to exactly -1.0.
    EXPECT_EQ (32767.0f / 32768.0f, output.getSample (0, 0));
    EXPECT_EQ (-1.0f, output.getSample (1, 1));
    EXPECT_EQ (0.5f, output.getSample (0, 500));

    // The float input's own format is kept, so 1.5 passes through unclipped and no warning is
    // printed.
    const auto kept = runRender ({ path ("hot.wav"), "-o", path ("hot-float.wav") });
    ASSERT_EQ (0, kept.exitCode) << kept.output;
    EXPECT_FALSE (kept.output.contains ("warning")) << kept.output;
    EXPECT_EQ (1.5f, readAudio (folder.getChildFile ("hot-float.wav")).getSample (0, 0));
}

TEST_F (RenderToolTest, SetTakesTheTextsTheReadoutsShow)
{
    writeAudio (folder.getChildFile ("in.wav"), noise (2, 1000), 48000.0, 24);

    // Each entry gives a --set text written with units, spaces or side letters, and the readout
    // line it must produce. The shown value ends in a newline, so "5.50" cannot match a longer
    // number.
    struct Case { const char* setting; const char* shown; };
    const Case cases[] {
        { "width=150%", "width           150.00" },
        { "width=5.5 %", "width           5.50" },
        { "output=-3dB", "output          -3.00" },
        { "output=+2.5 dB", "output          2.50" },
        { "monoBassFreq=90Hz", "monoBassFreq    90.0" },
        { "balance=L30", "balance         -30.00" },
        { "balance=R 12", "balance         12.00" },
        { "balance=CENTER", "balance         0.00" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.setting);
        // balance=20 comes first in every run, so the balance cases also show that a later --set
        // for the same ID replaces an earlier one. For example, L30 must read -30.00 and CENTER
        // must read 0.00.
        const auto result = runRender ({ path ("in.wav"), "-o", path ("out.wav"), "--set", "balance=20", "--set", testCase.setting });
        ASSERT_EQ (0, result.exitCode) << result.output;
        EXPECT_TRUE (result.output.contains (juce::String (testCase.shown) + "\n")) << result.output;
    }
}

TEST_F (RenderToolTest, ACopiedRendererFindsThePlugInBesideIt)
{
    // The copied executable sits in its own bin folder, so the bundle next to the build is not
    // beside it. runCommand is called directly because runRender always starts the built
    // executable.
    const auto bin = folder.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory());
    const auto copy = bin.getChildFile ("tarvel-render");
    ASSERT_TRUE (juce::File (TARVEL_RENDER_EXECUTABLE).copyFileTo (copy));
    ASSERT_TRUE (copy.setExecutePermission (true));
    const juce::File built (TARVEL_TEST_BUNDLE);

    const auto inHome = home.getFolder().getChildFile (".vst3/Tarvel.vst3");
    ASSERT_TRUE (inHome.createDirectory());
    ASSERT_TRUE (built.copyDirectoryTo (inHome));
    // With only the copy in the home .vst3 folder, the report must say the bundle was found there.
    const auto fromHome = runCommand ({ copy.getFullPathName(), "-o", path ("home.wav") });
    ASSERT_EQ (0, fromHome.exitCode) << fromHome.output;
    EXPECT_TRUE (fromHome.output.contains ("Bundle:      " + inHome.getFullPathName() + " (from ~/.vst3)")) << fromHome.output;

    // Once a bundle is placed beside the copied program, it is chosen over the one in the home
    // folder.
    const auto beside = bin.getChildFile ("Tarvel.vst3");
    ASSERT_TRUE (built.copyDirectoryTo (beside));
    const auto fromBeside = runCommand ({ copy.getFullPathName(), "-o", path ("beside.wav") });
    ASSERT_EQ (0, fromBeside.exitCode) << fromBeside.output;
    EXPECT_TRUE (fromBeside.output.contains ("Bundle:      " + beside.getFullPathName() + " (beside this program)")) << fromBeside.output;
}

TEST_F (RenderToolTest, ShowsProgressOnLongFilesOnlyOnATerminal)
{
    // 25 s of mono silence at 8000 Hz, long enough for the progress display to run.
    juce::AudioBuffer<float> silence (1, 8000 * 25);
    silence.clear();
    writeAudio (folder.getChildFile ("long.wav"), silence, 8000.0, 16);
    // Paths are wrapped in single quotes because script passes this string to a shell.
    const juce::String command = juce::String (TARVEL_RENDER_EXECUTABLE) + " '" + path ("long.wav") + "' -o '" + path ("long-out.wav") + "'";

    // script -qec runs the command under a pseudo-terminal, returns the command's exit code and
    // sends its transcript to /dev/null, so the tool sees a terminal on its output.
    const auto onTerminal = runCommand ({ "script", "-qec", command, "/dev/null" });
    ASSERT_EQ (0, onTerminal.exitCode) << onTerminal.output;
    EXPECT_TRUE (onTerminal.output.contains ("] 100%")) << onTerminal.output;

    // When output goes into a pipe, no "%" may appear at all, so no progress text is printed.
    const auto intoPipe = runRender ({ path ("long.wav"), "-o", path ("long-out.wav") });
    ASSERT_EQ (0, intoPipe.exitCode) << intoPipe.output;
    EXPECT_FALSE (intoPipe.output.contains ("%")) << intoPipe.output;
}

TEST_F (RenderToolTest, BadInputFailsWithOneClearLineAndWritesNothing)
{
    writeAudio (folder.getChildFile ("in.wav"), noise (2, 1000), 48000.0, 24);
    writeAudio (folder.getChildFile ("surround.wav"), noise (6, 1000), 48000.0, 24);
    folder.getChildFile ("text.wav").replaceWithText ("not audio");
    folder.getChildFile ("empty.vst3").createDirectory();
    // Format tag 3 with 64 bits declares 64-bit float; tag 2 with 4 bits is the compressed
    // encoding the error message names as 0x0002.
    writeUnreadableWav (folder.getChildFile ("double.wav"), 3, 64);
    writeUnreadableWav (folder.getChildFile ("adpcm.wav"), 2, 4);

    // Half a second each, cut: the WAV exactly after 0.25 s (JUCE's WAV header is 104 bytes).
    const auto whole = noise (2, 24000);
    writeAudio (folder.getChildFile ("whole.wav"), whole, 48000.0, 24);
    writeAudio (folder.getChildFile ("whole.aiff"), whole, 48000.0, 16);
    writeAudio (folder.getChildFile ("whole.flac"), whole, 48000.0, 24);
    // 12000 frames × 2 channels × 3 bytes = 72000 bytes after the 104-byte header, which is 0.25 s
    // at 48000 Hz. The AIFF and FLAC cuts are checked only for the header's 0.50 s claim.
    writeCutCopy (folder.getChildFile ("whole.wav"), folder.getChildFile ("cut.wav"), 104 + 12000 * 6);
    writeCutCopy (folder.getChildFile ("whole.aiff"), folder.getChildFile ("cut.aiff"), 60000);
    writeCutCopy (folder.getChildFile ("whole.flac"), folder.getChildFile ("cut.flac"), 100000);

    // link.wav is a symbolic link to in.wav and hard.wav is a second name for the same file, so
    // the tool must compare files by identity and not by path text.
    ASSERT_TRUE (folder.getChildFile ("in.wav").createSymbolicLink (folder.getChildFile ("link.wav"), false));
    ASSERT_EQ (0, ::link (path ("in.wav").toRawUTF8(), path ("hard.wav").toRawUTF8()));
    // A read-only file with known content, checked after the loop to show it was neither replaced
    // nor emptied.
    ASSERT_TRUE (folder.getChildFile ("locked.wav").replaceWithText ("keep me"));
    ASSERT_TRUE (folder.getChildFile ("locked.wav").setReadOnly (true));
    ASSERT_TRUE (folder.getChildFile ("folder").createDirectory());

    // Each case gives a label, the tool's arguments and the text its single error line must
    // contain.
    struct Case { const char* name; juce::StringArray args; const char* message; };
    const Case cases[] {
        { "unknown parameter", { path ("in.wav"), "-o", path ("out.wav"), "--set", "wdth=50" }, "unknown parameter ID 'wdth' (valid: power, width, monoBassEnabled" },
        { "value out of range", { path ("in.wav"), "-o", path ("out.wav"), "--set", "width=250" }, "value 250 for 'width' is out of range (0.00 to 200.00)" },
        { "value not a number", { path ("in.wav"), "-o", path ("out.wav"), "--set", "output=loud" }, "'loud' is not a value for 'output' (it takes a number of decibels, e.g. -3 or -3dB)" },
        { "number with an exponent", { path ("in.wav"), "-o", path ("out.wav"), "--set", "width=1e2" }, "'1e2' is not a value for 'width' (it takes a number of percent, e.g. 150 or 150%)" },
        { "balance side without a number", { path ("in.wav"), "-o", path ("out.wav"), "--set", "balance=L" }, "'L' is not a value for 'balance' (it takes CENTER, L or R with a number" },
        { "missing input", { path ("nothing.wav"), "-o", path ("out.wav") }, "cannot read the input file" },
        { "input that is not audio", { path ("text.wav"), "-o", path ("out.wav") }, "text.wav: it is not a WAV, AIFF or FLAC file" },
        { "64-bit float input", { path ("double.wav"), "-o", path ("out.wav") }, "64-bit float WAV is not supported" },
        { "compressed WAV input", { path ("adpcm.wav"), "-o", path ("out.wav") }, "adpcm.wav: WAV encoding 0x0002 is not supported (PCM and 32-bit float are)" },
        { "too many channels", { path ("surround.wav"), "-o", path ("out.wav") }, "the input has 6 channels" },
        { "cut WAV", { path ("cut.wav"), "-o", path ("out.wav") }, "cut.wav ends early: its header promises 0.50 s of audio, only the first 0.25 s is there" },
        { "cut AIFF", { path ("cut.aiff"), "-o", path ("out.wav") }, "cut.aiff ends early: its header promises 0.50 s" },
        { "cut FLAC", { path ("cut.flac"), "-o", path ("out.wav") }, "cut.flac ends early: its header promises 0.50 s" },
        { "output is the input", { path ("in.wav"), "-o", path ("in.wav") }, "the output file is the input file" },
        { "input is a symbolic link to the output", { path ("link.wav"), "-o", path ("in.wav") }, "the output file is the input file" },
        { "output is a symbolic link to the input", { path ("in.wav"), "-o", path ("link.wav") }, "the output file is the input file" },
        { "output is a hard link to the input", { path ("hard.wav"), "-o", path ("in.wav") }, "the output file is the input file" },
        { "read-only output", { path ("in.wav"), "-o", path ("locked.wav") }, "the output file is read-only" },
        { "output is a folder", { path ("in.wav"), "-o", path ("folder") }, "folder' is a folder: name a file inside it" },
        { "output without extension", { path ("in.wav"), "-o", path ("out") }, "out' has no file extension: use .wav, .aiff or .flac" },
        { "unknown output type", { path ("in.wav"), "-o", path ("out.mp3") }, "cannot write '.mp3' files" },
        { "float FLAC", { path ("in.wav"), "-o", path ("out.flac"), "--bits", "32f" }, "FLAC files hold no float samples" },
        { "unknown bits", { path ("in.wav"), "-o", path ("out.wav"), "--bits", "12" }, "--bits takes 16, 24 or 32f" },
        { "missing bundle", { "--plugin", path ("gone.vst3"), path ("in.wav"), "-o", path ("out.wav") }, "no plug-in bundle at" },
        { "bundle that does not load", { "--plugin", path ("empty.vst3"), path ("in.wav"), "-o", path ("out.wav") }, "holds no loadable VST3 plug-in" },
        { "bad block size", { "--block-size", "0", "-o", path ("out.wav") }, "--block-size takes a whole number" },
        { "unknown option", { "--wide", "-o", path ("out.wav") }, "unknown option --wide" },
        { "unknown preset", { "--preset", "wide 125", "-o", path ("out.wav") }, "unknown preset 'wide 125' (factory: Neutral, Wide 125, Wide 150, Narrow 75, Mono Bass 100, Mono Bass 120, Mono Bass 180, Mono Check, Side Check, Swap L-R; user: Broken)" },
        { "user preset that is not XML", { "--preset", "Broken", "-o", path ("out.wav") }, "Broken.xml is not a readable preset" },
    };

    // The malformed user preset must exist before the loop, because the "unknown preset" message
    // lists it among the user presets. It lives under the temporary home, outside the scratch
    // folder, so it does not change namesBefore.
    const PluginStorage storage { ProductConfig() };
    ASSERT_TRUE (storage.getPresetDirectory().createDirectory().wasOk());
    ASSERT_TRUE (storage.getPresetFile ("Broken").replaceWithText ("<PARAMETERS"));

    // Taken after all fixtures are made; every failing render must leave exactly these names, with
    // no output or temporary file.
    const auto namesBefore = namesIn (folder);
    const auto inputBefore = fileBytes (folder.getChildFile ("in.wav"));

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        expectOneClearErrorLine (runRender (testCase.args), testCase.message);
        EXPECT_EQ (namesBefore, namesIn (folder));
    }

    // After all cases, the input's bytes, the read-only file's text and the symbolic link itself
    // must be unchanged.
    EXPECT_EQ (inputBefore, fileBytes (folder.getChildFile ("in.wav")));
    EXPECT_EQ (juce::String ("keep me"), folder.getChildFile ("locked.wav").loadFileAsString());
    EXPECT_TRUE (folder.getChildFile ("link.wav").isSymbolicLink());
}

TEST_F (RenderToolTest, ASignalStopsTheRenderRemovesItsTemporaryFileAndEndsTheProcessAsUsual)
{
    writeLongSilence (folder.getChildFile ("long.wav"));

    // Each signal is paired with the shell status expected from 128 + its number.
    for (const auto& [signal, status] : { std::pair { SIGINT, 130 }, { SIGTERM, 143 }, { SIGHUP, 129 } })
    {
        SCOPED_TRACE (signal);
        const auto namesBefore = namesIn (folder);

        const std::string executable (TARVEL_RENDER_EXECUTABLE), input (path ("long.wav").toStdString()),
                          output (path ("out.wav").toStdString());
        // posix_spawn takes non-const char pointers; the std::strings outlive the spawn, so the
        // pointers stay valid. Block size 1 keeps the render slow enough to be stopped while under
        // way.
        std::vector<char*> argv { const_cast<char*> (executable.c_str()), const_cast<char*> (input.c_str()),
                                  const_cast<char*> ("-o"), const_cast<char*> (output.c_str()),
                                  const_cast<char*> ("--block-size"), const_cast<char*> ("1"), nullptr };
        // The child's stdout and stderr go to /dev/null, so its output does not mix with the
        // test's.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init (&quiet);
        posix_spawn_file_actions_addopen (&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        // environ passes the test's environment, including the temporary home, to the child.
        ASSERT_EQ (0, posix_spawn (&child, argv[0], &quiet, nullptr, argv.data(), environ));
        posix_spawn_file_actions_destroy (&quiet);

        // The signal is sent only after this wait, so it interrupts a render that is already
        // running and not the tool's startup.
        EXPECT_EQ (1, waitForRenderUnderWay (folder));
        ASSERT_EQ (0, ::kill (child, signal));

        int waitStatus = 0;
        ASSERT_EQ (child, ::waitpid (child, &waitStatus, 0));
        // The child must end with the status a shell reports for that signal, and it must have
        // removed its temporary file, so the folder's names match the snapshot.
        EXPECT_EQ (status, shellStatus (waitStatus));
        EXPECT_EQ (namesBefore, namesIn (folder));
    }
}

TEST_F (RenderToolTest, AppliesFactoryPresetsAndKeepsPowerAndOutput)
{
    const auto input = noise (2, 20000);
    writeAudio (folder.getChildFile ("in.wav"), input, 48000.0, 32);

    // Power and output set before the preset stay as they are; --set comes after it.
    const auto swapped = runRender ({ path ("in.wav"), "-o", path ("swapped.wav"), "--preset", "Swap L-R",
                                      "--set", "output=-6" });
    ASSERT_EQ (0, swapped.exitCode) << swapped.output;
    EXPECT_TRUE (swapped.output.contains ("Preset:      Swap L-R"));

    const auto output = readAudio (folder.getChildFile ("swapped.wav"));
    // Swap L-R puts the right input on the left output and the left on the right, each scaled by
    // the -6 dB gain of about 0.501.
    const auto gain = juce::Decibels::decibelsToGain (-6.0f);
    ASSERT_EQ (input.getNumSamples(), output.getNumSamples());
    for (int n = 0; n < input.getNumSamples(); ++n)
    {
        ASSERT_NEAR (gain * input.getSample (1, n), output.getSample (0, n), 1.0e-6f) << "sample " << n;
        ASSERT_NEAR (gain * input.getSample (0, n), output.getSample (1, n), 1.0e-6f) << "sample " << n;
    }

    // Mono Check must give fully correlated channels.
    const auto mono = runRender ({ path ("in.wav"), "-o", path ("mono.wav"), "--preset", "Mono Check" });
    ASSERT_EQ (0, mono.exitCode) << mono.output;
    EXPECT_TRUE (mono.output.contains ("Correlation: 1.000"));
}

TEST_F (RenderToolTest, AppliesUserPresetsFromTheLibraryExceptPowerAndOutput)
{
    const PluginStorage storage { ProductConfig() };
    juce::ValueTree preset ("PARAMETERS");
    // Stores width 0, power off, output -18 dB and invertL on as PARAM children with id and value
    // attributes.
    for (const auto& [id, value] : { std::pair { "width", 0.0 }, { "power", 0.0 }, { "output", -18.0 }, { "invertL", 1.0 } })
        preset.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", value } }), nullptr);
    ASSERT_TRUE (storage.writePresetFile ("Folded/Flipped", preset));

    // The slash in the stored name does not appear in the listing, which shows the preset as
    // FoldedFlipped.
    const auto listed = runRender ({ "--list-presets" });
    ASSERT_EQ (0, listed.exitCode) << listed.output;
    EXPECT_TRUE (listed.output.contains ("Factory presets:\n  Neutral\n  Wide 125\n")) << listed.output;
    EXPECT_TRUE (listed.output.contains ("User presets in " + storage.getPresetDirectory().getFullPathName()
                                         + ":\n  FoldedFlipped\n")) << listed.output;

    const auto input = noise (2, 20000);
    writeAudio (folder.getChildFile ("in.wav"), input, 48000.0, 32);

    // The preset must be found both by the name it was saved under and by the name the listing
    // shows.
    for (const auto* name : { "Folded/Flipped", "FoldedFlipped" })
    {
        SCOPED_TRACE (name);
        const auto result = runRender ({ path ("in.wav"), "-o", path ("out.wav"), "--preset", name });
        ASSERT_EQ (0, result.exitCode) << result.output;

        // Width 0 folds to mono after the left input is inverted; power stays on at 0 dB.
        const auto output = readAudio (folder.getChildFile ("out.wav"));
        ASSERT_EQ (input.getNumSamples(), output.getNumSamples());
        for (int n = 0; n < input.getNumSamples(); ++n)
        {
            // Inverting the left gives -L; folding to mono then gives 0.5 × (R - L) on both
            // channels. The preset's power off and output -18 dB are ignored, so the gain stays 1.
            const auto expected = 0.5f * (input.getSample (1, n) - input.getSample (0, n));
            ASSERT_NEAR (expected, output.getSample (0, n), 1.0e-6f) << "sample " << n;
            ASSERT_NEAR (expected, output.getSample (1, n), 1.0e-6f) << "sample " << n;
        }
    }
}

// The user preset file holds power, balance, an unknown ID, output and a PARAM with no value; only
// balance may come back.
TEST (PresetCatalogueTest, UserPresetsGiveTheirNineValuesAndNeverPowerOrOutput)
{
    const ScopedTemporaryHome home;
    const PluginStorage storage { ProductConfig() };
    ASSERT_TRUE (storage.getPresetDirectory().createDirectory().wasOk());
    ASSERT_TRUE (storage.getPresetFile ("Mixed").replaceWithText (
        "<PARAMETERS><PARAM id=\"power\" value=\"0\"/><PARAM id=\"balance\" value=\"-20.5\"/>"
        "<PARAM id=\"unknown\" value=\"3\"/><PARAM id=\"output\" value=\"-3\"/><PARAM id=\"mono\"/></PARAMETERS>"));

    PresetCatalogue::ParameterValues values;
    juce::String error;
    ASSERT_TRUE (PresetCatalogue (storage).findValues ("Mixed", values, error)) << error;
    ASSERT_EQ (1u, values.size());
    EXPECT_EQ (juce::String ("balance"), values[0].first);
    EXPECT_EQ (-20.5f, values[0].second);

    // The same vector is passed again; a size of 9, not 10, shows findValues replaces its contents
    // rather than adding to them.
    ASSERT_TRUE (PresetCatalogue (storage).findValues ("Mono Bass 180", values, error)) << error;
    ASSERT_EQ (9u, values.size());
    EXPECT_EQ (juce::String ("width"), values.front().first);
    EXPECT_EQ (juce::String ("invertR"), values.back().first);
}

TEST (SampleWriterTest, ConvertsEveryStepExactlyAndClipsAtFullScale)
{
    // Each exact step s / 2^(bits-1) in [-1, 1) must come back as s placed in the top bits of a
    // 32-bit int, for example s × 65536 at 16 bits, with the clip flag cleared.
    for (const auto bits : { 8, 16, 24 })
    {
        SCOPED_TRACE (bits);
        const auto steps = 1 << (bits - 1);
        int wrong = 0;
        for (int step = -steps; step < steps; ++step)
        {
            // Starts true, so the check also proves toInteger clears the flag for an in-range
            // sample and does not just leave it alone.
            bool clipped = true;
            const auto sample = static_cast<float> (step) / static_cast<float> (steps);
            wrong += SampleWriter::toInteger (sample, bits, clipped) != step * (1 << (32 - bits)) || clipped ? 1 : 0;
        }
        EXPECT_EQ (0, wrong);
    }

    struct Case { float sample; int expected; bool clipped; };
    // +1.0 and above clip to 32767, while -1.0 is exact and is not flagged. The fractional cases
    // show rounding to the nearest step: 0.4 of a step gives 0, and ±0.6 give ±1. NaN gives 0
    // without a clip flag.
    const Case cases[] {
        { 1.0f, 32767, true }, { -1.0f, -32768, false }, { 2.0f, 32767, true }, { -1.5f, -32768, true },
        { 0.4f / 32768.0f, 0, false }, { 0.6f / 32768.0f, 1, false }, { -0.6f / 32768.0f, -1, false },
        { std::numeric_limits<float>::quiet_NaN(), 0, false },
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.sample);
        bool clipped = false;
        // The expected 16-bit value is multiplied by 65536 because toInteger returns it in the top
        // 16 bits.
        EXPECT_EQ (testCase.expected * 65536, SampleWriter::toInteger (testCase.sample, 16, clipped));
        EXPECT_EQ (testCase.clipped, clipped);
    }
}

TEST (RenderOptionsTest, ParsesTheCommandLine)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const juce::File bundle ("/opt/Tarvel.vst3");
    RenderOptions options;
    juce::String error;

    // With no arguments, the result is the given bundle, no input (the demo signal), the default
    // demo file in the working directory, 512-frame blocks, no --bits, no preset and no listing.
    ASSERT_TRUE (RenderOptions::parse ({}, bundle, options, error)) << error;
    EXPECT_EQ (bundle, options.plugin);
    EXPECT_EQ (juce::File(), options.input);
    EXPECT_EQ (cwd.getChildFile ("tarvel-demo.wav"), options.output);
    EXPECT_EQ (512, options.blockSize);
    EXPECT_FALSE (options.bits.has_value());
    EXPECT_TRUE (options.preset.isEmpty());
    EXPECT_FALSE (options.listPresets);

    ASSERT_TRUE (RenderOptions::parse ({ "--bits", "32f", "-o", "x.flac" }, bundle, options, error)) << error;
    EXPECT_EQ (SampleFormat ({ 32, true }), options.bits);

    ASSERT_TRUE (RenderOptions::parse ({ "--preset", "Wide 150", "--list-presets" }, bundle, options, error)) << error;
    EXPECT_EQ (juce::String ("Wide 150"), options.preset);
    EXPECT_TRUE (options.listPresets);

    // A relative input is resolved against the working directory, and the default output takes its
    // base name with a suffix and .wav. The second --set shows that spaces around the ID and value
    // are trimmed.
    ASSERT_TRUE (RenderOptions::parse ({ "mix.aiff", "--set", "width=120", "--set", " output = -3 ", "--block-size", "64" },
                                       bundle, options, error)) << error;
    EXPECT_EQ (cwd.getChildFile ("mix.aiff"), options.input);
    EXPECT_EQ (cwd.getChildFile ("mix-tarvel.wav"), options.output);
    EXPECT_EQ (64, options.blockSize);
    ASSERT_EQ (2u, options.settings.size());
    EXPECT_EQ (juce::String ("output"), options.settings[1].first);
    EXPECT_EQ (juce::String ("-3"), options.settings[1].second);

    // Each argument list must be refused: a --set with no "=" or no ID, options missing their
    // value, two inputs, an empty preset name, block sizes above int range or below zero, 32
    // without f, and an output with no extension.
    for (const auto& bad : { juce::StringArray { "--set", "width" }, { "--set", "=5" }, { "--set" },
                             { "a.wav", "b.wav" }, { "--preset" }, { "--preset", "" }, { "--block-size", "99999999999" }, { "--block-size", "-4" },
                             { "--bits", "32" }, { "--bits" }, { "-o", "out" } })
        EXPECT_FALSE (RenderOptions::parse (bad, bundle, options, error)) << bad.joinIntoString (" ");
}
