/*
 * Renders the same cases through the Linux render tool and through the Windows render tool, then
 * compares the two outputs sample by sample. Each RenderCase names an input, command-line settings
 * and an output file; renderArguments builds the shared argument list with a path converter, so
 * Linux runs get native paths and Windows runs get Z: paths. Linux renders run one at a time as
 * they are built, and each Windows command is added to the batch text during the same loop. The
 * outputs are compared only after the batch has finished.
 */
#include "RenderToolFixtures.h"
#include "CommandRun.h"
#include "ScopedTemporaryHome.h"

#include <gtest/gtest.h>

// The Windows build sounds like the Linux build, bit for bit: the same renders through the
// Linux VST3 here and through the Windows VST3 (or the Windows CLAP) under wine give exactly the
// same samples. All the Windows renders run in one start of wine, from a batch file.
namespace
{
    struct RenderCase
    {
        const char* name;
        const char* input;
        juce::StringArray settings;
        const char* output;
        // When set, the Windows command gets a --plugin argument naming the Windows CLAP;
        // otherwise the tool renders with its default plugin.
        bool windowsThroughClap = false;
    };

    // The cases cover both inputs, WAV, FLAC and AIFF outputs, a factory preset, 24-bit output and
    // a block size of 37, so the two platforms are compared across more than one code path.
    const RenderCase cases[] {
        { "neutral", "48k-float.wav", {}, "neutral.wav" },
        { "width 0", "48k-float.wav", { "--set", "width=0" }, "width0.wav" },
        { "width 200, Mono Bass 90 Hz", "48k-float.wav", { "--set", "width=200", "--set", "monoBassEnabled=on", "--set", "monoBassFreq=90" }, "width200-bass90.wav" },
        { "Mono Bass 120 Hz at 44.1 kHz", "44k-24bit.wav", { "--set", "width=150", "--set", "monoBassEnabled=on" }, "bass120.wav" },
        { "Mono Bass 250 Hz, balance", "44k-24bit.wav", { "--set", "monoBassEnabled=on", "--set", "monoBassFreq=250", "--set", "balance=L30" }, "bass250-balance.wav" },
        { "mono", "48k-float.wav", { "--set", "mono=on" }, "mono.wav" },
        { "side solo, swap, invert", "48k-float.wav", { "--set", "sideMonitor=on", "--set", "swapLR=on", "--set", "invertL=on" }, "side-swap-invert.wav" },
        { "24-bit with output gain", "44k-24bit.wav", { "--set", "invertR=on", "--set", "output=-6", "--set", "balance=R20" }, "gain-24bit.wav" },
        { "factory preset into FLAC", "48k-float.wav", { "--preset", "Mono Bass 180", "--set", "width=75", "--bits", "24" }, "preset.flac" },
        { "blocks of 37", "44k-24bit.wav", { "--block-size", "37", "--set", "width=180", "--set", "monoBassEnabled=on" }, "blocks37.aiff" },
        { "the Windows CLAP", "48k-float.wav", { "--set", "width=130", "--set", "monoBassEnabled=on", "--set", "balance=R15" }, "clap.wav", true },
    };

    /** A path as the Windows programs see it under wine: the root is drive Z:. */
    juce::String windowsPath (const juce::File& file)
    {
        // Example: /tmp/home/inputs/a.wav becomes Z:\tmp\home\inputs\a.wav.
        return "Z:" + file.getFullPathName().replaceCharacter ('/', '\\');
    }

    juce::StringArray renderArguments (const RenderCase& renderCase, const juce::File& inputs, const juce::File& outputs,
                                       const std::function<juce::String (const juce::File&)>& pathOf)
    {
        // The order is input, -o, output, then the case's settings, the same on both platforms
        // apart from the paths.
        juce::StringArray args { pathOf (inputs.getChildFile (renderCase.input)), "-o", pathOf (outputs.getChildFile (renderCase.output)) };
        args.addArray (renderCase.settings);
        return args;
    }

    juce::String quoted (const juce::String& argument)
    {
        // Arguments holding a space or a percent sign are quoted, and so are empty ones, which
        // would otherwise vanish when the command is joined with spaces.
        return argument.containsAnyOf (" %") || argument.isEmpty() ? argument.quoted() : argument;
    }
}

TEST (RenderMatrixTest, WindowsAndLinuxBuildsRenderExactlyTheSameSamples)
{
    const ScopedTemporaryHome home;
    const auto inputs = home.getFolder().getChildFile ("inputs");
    const auto linuxOutputs = home.getFolder().getChildFile ("linux");
    const auto windowsOutputs = home.getFolder().getChildFile ("windows");
    for (const auto& folder : { inputs, linuxOutputs, windowsOutputs })
        ASSERT_TRUE (folder.createDirectory());

    writeAudio (inputs.getChildFile ("48k-float.wav"), noise (2, 48000, 0.7f), 48000.0, 32);
    // The two inputs are written at 48 kHz in 32 bits and at 44.1 kHz in 24 bits, matching the
    // files the cases name.
    writeAudio (inputs.getChildFile ("44k-24bit.wav"), noise (2, 44100, 0.9f), 44100.0, 24);

    const auto linuxPath = [] (const juce::File& file) { return file.getFullPathName(); };
    juce::String batch ("@echo off\r\n");
    for (const auto& renderCase : cases)
    {
        SCOPED_TRACE (renderCase.name);
        juce::StringArray command { TARVEL_RENDER_EXECUTABLE };
        command.addArray (renderArguments (renderCase, inputs, linuxOutputs, linuxPath));
        const auto linuxRun = runCommand (command);
        // Each Linux render must exit with 0 before the next starts, and its output is printed
        // when it does not.
        ASSERT_EQ (0, linuxRun.exitCode) << linuxRun.output;

        juce::StringArray windowsCommand { windowsPath (juce::File (TARVEL_WINDOWS_RENDER_EXECUTABLE)) };
        if (renderCase.windowsThroughClap)
            windowsCommand.addArray ({ "--plugin", windowsPath (juce::File (TARVEL_WINDOWS_CLAP)) });
        windowsCommand.addArray (renderArguments (renderCase, inputs, windowsOutputs, windowsPath));
        for (auto& argument : windowsCommand)
            argument = quoted (argument);
        // Each command's output is thrown away, and an exit code of 1 or more stops the batch with
        // exit code 1, so the single wine run reports the first failure.
        batch << windowsCommand.joinIntoString (" ") << " > NUL\r\nif errorlevel 1 exit /b 1\r\n";
    }

    const auto batchFile = home.getFolder().getChildFile ("renders.bat");
    ASSERT_TRUE (batchFile.replaceWithText (batch));
    const auto windowsRun = runCommand ({ TARVEL_WINE_RUN, "cmd", "/c", windowsPath (batchFile) }, 600000);
    ASSERT_EQ (0, windowsRun.exitCode) << windowsRun.output;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (const auto& renderCase : cases)
    {
        SCOPED_TRACE (renderCase.name);
        const auto linuxFile = linuxOutputs.getChildFile (renderCase.output);
        const auto windowsFile = windowsOutputs.getChildFile (renderCase.output);
        std::unique_ptr<juce::AudioFormatReader> linuxReader (formats.createReaderFor (linuxFile));
        std::unique_ptr<juce::AudioFormatReader> windowsReader (formats.createReaderFor (windowsFile));
        ASSERT_NE (nullptr, linuxReader);
        ASSERT_NE (nullptr, windowsReader);
        EXPECT_EQ (linuxReader->bitsPerSample, windowsReader->bitsPerSample);
        EXPECT_EQ (linuxReader->usesFloatingPointData, windowsReader->usesFloatingPointData);
        // Bit depth, sample format and rate must match as well as the samples, since identical
        // floats could still be written in different file formats.
        EXPECT_EQ (linuxReader->sampleRate, windowsReader->sampleRate);

        const auto fromLinux = readAudio (linuxFile);
        const auto fromWindows = readAudio (windowsFile);
        // Requiring more than 40000 samples stops two empty or cut-short files from comparing
        // equal.
        ASSERT_GT (fromLinux.getNumSamples(), 40000);
        ASSERT_EQ (fromLinux.getNumSamples(), fromWindows.getNumSamples());
        ASSERT_EQ (fromLinux.getNumChannels(), fromWindows.getNumChannels());

        int differing = 0;
        for (int c = 0; c < fromLinux.getNumChannels(); ++c)
            for (int n = 0; n < fromLinux.getNumSamples(); ++n)
                differing += std::memcmp (fromLinux.getReadPointer (c) + n, fromWindows.getReadPointer (c) + n, sizeof (float)) != 0 ? 1 : 0;
        EXPECT_EQ (0, differing);
    }
}
