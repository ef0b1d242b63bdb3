/*
 * Runs the built render program as a child process on Windows and checks its printed lines, its
 * exit code and the files it leaves behind. Each test gets a temporary home and, inside it, a
 * folder whose name is written as UTF-8 escapes outside ASCII, so every path handed to the tool
 * also exercises such names. runRender launches either the built program or a copy placed
 * elsewhere, and waits for it to end. Helpers such as namesIn and fileBytes snapshot the folder
 * before a run and compare it with the folder afterwards.
 */
#include "RenderToolFixtures.h"
#include "CommandRun.h"
#include "ScopedTemporaryHome.h"

#include <gtest/gtest.h>

#include <windows.h>

// tarvel-render.exe with the Windows VST3: what Windows does differently from Linux (file
// identity, arguments and names outside ASCII, where plug-ins are installed, Ctrl-C), and that
// bad input still ends in one clear line with nothing written.
namespace
{
    // juce::String built from a plain char pointer expects ASCII, so UTF-8 escapes in literals are
    // wrapped in CharPointer_UTF8 to be read as UTF-8.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // The program's full path goes first, then the arguments, with a limit of 60000 ms; passing a
    // copy of the program placed elsewhere changes which folder counts as beside it.
    CommandResult runRender (const juce::StringArray& args, const juce::File& program = juce::File (TARVEL_RENDER_EXECUTABLE))
    {
        juce::StringArray command { program.getFullPathName() };
        command.addArray (args);
        return runCommand (command, 60000);
    }

    /** Removes a file or folder the test put outside its own folders, however the test ends. */
    struct ScopedRemoval
    {
        // Deleted recursively in the destructor, so it is also removed when an ASSERT returns
        // early from the test body.
        juce::File target;
        ~ScopedRemoval() { target.deleteRecursively(); }
    };
}

class RenderToolWindowsTest : public ::testing::Test
{
protected:
    ScopedTemporaryHome home;   // the tool reads user presets from here
    juce::File folder { home.getFolder().getChildFile (utf8 ("Mappe \xc3\xa4\xc3\xb6")) };

    // An ASSERT failing in SetUp stops the test before its body runs.
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }

    // The full path as typed on the tool's command line, which is also how the tool is expected to
    // print it back.
    juce::String path (const juce::String& name) const { return folder.getChildFile (name).getFullPathName(); }
};

TEST_F (RenderToolWindowsTest, NamesOutsideAsciiAreReadWrittenAndPrintedAndAnEarlierOutputIsReplaced)
{
    const auto input = noise (2, 20000);
    const auto inputName = utf8 ("in-\xc3\xbc\xc3\xb1\xc3\xaf.wav"), outputName = utf8 ("out-\xe6\x9d\xb1.wav");
    // Two channels of 20000 samples at 48000 Hz, 32 bits, matching the details the banner check
    // below expects.
    writeAudio (folder.getChildFile (inputName), input, 48000.0, 32);

    // The second pass finds the first pass's output already in place, so an existing output must
    // not make the render fail.
    for (const auto* pass : { "first render", "second render over the first's output" })
    {
        SCOPED_TRACE (pass);
        // With blocks of 37 samples, 20000 samples make 540 full blocks (19980 samples) and a last
        // block of 20.
        const auto result = runRender ({ path (inputName), "-o", path (outputName), "--block-size", "37" });
        ASSERT_EQ (0, result.exitCode) << result.output;
        EXPECT_TRUE (result.output.contains ("Input:       " + path (inputName) + " (48000 Hz, 2 ch, 32-bit float WAV)")) << result.output;
        EXPECT_TRUE (result.output.contains ("Output:      " + path (outputName))) << result.output;

        const auto output = readAudio (folder.getChildFile (outputName));
        ASSERT_EQ (input.getNumSamples(), output.getNumSamples());
        // Each channel's 20000 floats must match the input byte for byte.
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (0, std::memcmp (input.getReadPointer (c), output.getReadPointer (c), sizeof (float) * 20000)) << c;
    }

    // Only the input and the output may remain in the folder, so no temporary file may be left
    // beside them; sort (false) sorts case-sensitively to match namesIn's order.
    juce::StringArray expectedNames { inputName, outputName };
    expectedNames.sort (false);
    EXPECT_EQ (expectedNames, namesIn (folder));
}

TEST_F (RenderToolWindowsTest, BadInputFailsWithOneClearLineAndWritesNothing)
{
    const auto inputName = utf8 ("eingang-\xc3\xa4.wav");
    writeAudio (folder.getChildFile (inputName), noise (2, 1000), 48000.0, 24);
    // CreateHardLinkW takes the new name first and the existing file second; both names then refer
    // to the same file data.
    ASSERT_TRUE (CreateHardLinkW (folder.getChildFile (utf8 ("hart-\xc3\xa4.wav")).getFullPathName().toWideCharPointer(),
                                  folder.getChildFile (inputName).getFullPathName().toWideCharPointer(), nullptr));
    const auto locked = folder.getChildFile (utf8 ("gesperrt-\xc3\xa4.wav"));
    ASSERT_TRUE (locked.replaceWithText ("keep me"));
    // A read-only file with known text, which must still hold that text after every case.
    ASSERT_TRUE (locked.setReadOnly (true));
    ASSERT_TRUE (folder.getChildFile (utf8 ("ordner-\xc3\xa4")).createDirectory());

    struct Case
    {
        const char* name;
        juce::StringArray args;
        juce::String message;
    };
    // In the hard-link case the link is the input and the original file is the output, so the two
    // paths differ while the file is one and the same.
    const Case cases[] {
        { "output is the input", { path (inputName), "-o", path (inputName) }, "the output file is the input file " + path (inputName) },
        { "output is a hard link to the input", { path (utf8 ("hart-\xc3\xa4.wav")), "-o", path (inputName) }, "the output file is the input file " + path (utf8 ("hart-\xc3\xa4.wav")) + " (through a link)" },
        { "read-only output", { path (inputName), "-o", locked.getFullPathName() }, "the output file is read-only: " + locked.getFullPathName() },
        { "missing input", { path (utf8 ("fehlt-\xc3\xa4.wav")), "-o", path ("out.wav") }, "cannot read the input file " + path (utf8 ("fehlt-\xc3\xa4.wav")) },
        { "output is a folder", { path (inputName), "-o", path (utf8 ("ordner-\xc3\xa4")) }, "'" + path (utf8 ("ordner-\xc3\xa4")) + "' is a folder" },
        { "missing bundle", { "--plugin", path ("gone.vst3"), path (inputName), "-o", path ("out.wav") }, "no plug-in bundle at " + path ("gone.vst3") },
        { "unknown parameter", { path (inputName), "-o", path ("out.wav"), "--set", "wdth=50" }, "unknown parameter ID 'wdth'" },
    };

    // Captured once; every case must leave the folder's names unchanged, and after all of them the
    // input's bytes must be unchanged too.
    const auto namesBefore = namesIn (folder);
    const auto inputBefore = fileBytes (folder.getChildFile (inputName));

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        expectOneClearErrorLine (runRender (testCase.args), testCase.message);
        EXPECT_EQ (namesBefore, namesIn (folder));
    }

    EXPECT_EQ (inputBefore, fileBytes (folder.getChildFile (inputName)));
    EXPECT_EQ (juce::String ("keep me"), locked.loadFileAsString());
}

TEST_F (RenderToolWindowsTest, FindsThePlugInBesideItThenInTheUsersThenInTheCommonVst3Folder)
{
    const auto bin = folder.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory());
    // The copy sits in its own bin folder, which starts with no bundle, so that "beside this
    // program" refers to an empty place.
    const auto copy = bin.getChildFile ("tarvel-render.exe");
    ASSERT_TRUE (juce::File (TARVEL_RENDER_EXECUTABLE).copyFileTo (copy));
    const juce::File built (TARVEL_TEST_BUNDLE);

    // The common folder is the prefix's own (wine sets %COMMONPROGRAMFILES% afresh for each
    // process): what the test puts there goes with it.
    const juce::File commonVst3 (juce::SystemStats::getEnvironmentVariable ("COMMONPROGRAMFILES", {}) + "\\VST3\\Tarvel.vst3");
    // The check only needs the common program files folder itself; the VST3 folder below it may be
    // missing.
    ASSERT_TRUE (commonVst3.getParentDirectory().getParentDirectory().isDirectory());
    // Clears any bundle left in that place; deleteRecursively also succeeds when there is nothing
    // to delete.
    ASSERT_TRUE (commonVst3.deleteRecursively());
    // Removes the bundle from the common folder once the test ends, because that folder lies
    // outside the temporary home.
    const ScopedRemoval removeCommonBundle { commonVst3 };
    const auto userFolder = home.getFolder().getChildFile ("AppData\\Local\\Programs\\Common\\VST3\\Tarvel.vst3");

    const auto help = runRender ({ "--help" }, copy);
    EXPECT_TRUE (help.output.contains ("in %LOCALAPPDATA%\\Programs\\Common\\VST3 or in %COMMONPROGRAMFILES%\\VST3)")) << help.output;

    // No input file is named here; the failure expected is the missing bundle, with exit code 1.
    const auto none = runRender ({ "-o", path ("none.wav") }, copy);
    EXPECT_EQ (1, none.exitCode);
    EXPECT_TRUE (none.output.contains ("tarvel-render: error: no Tarvel.vst3 beside this program, in %LOCALAPPDATA%\\Programs\\"
                                       "Common\\VST3 or in %COMMONPROGRAMFILES%\\VST3: name one with --plugin"))
        << none.output;

    // Each place, once filled, comes before the ones filled earlier.
    struct Place
    {
        juce::File bundle;
        const char* shownAs;
    };
    // The places are filled in order from the lowest priority to the highest, so that by the end
    // all three hold a bundle, and each run proves that the place just filled beats the ones
    // filled before it: beside, then the user folder, then the common folder.
    const Place places[] {
        { commonVst3, " (from %COMMONPROGRAMFILES%\\VST3)" },
        { userFolder, " (from %LOCALAPPDATA%\\Programs\\Common\\VST3)" },
        { bin.getChildFile ("Tarvel.vst3"), " (beside this program)" },
    };

    for (const auto& place : places)
    {
        SCOPED_TRACE (place.shownAs);
        ASSERT_TRUE (place.bundle.createDirectory());
        // createDirectory makes the bundle folder first, and copyDirectoryTo then fills it with
        // the built bundle's contents.
        ASSERT_TRUE (built.copyDirectoryTo (place.bundle));

        const auto result = runRender ({ "-o", path ("found.wav") }, copy);
        ASSERT_EQ (0, result.exitCode) << result.output;
        EXPECT_TRUE (result.output.contains ("Bundle:      " + place.bundle.getFullPathName() + place.shownAs)) << result.output;
    }

    // A bundle named on the command line is the bundle folder, as on Linux.
    const auto named = runRender ({ "--plugin", userFolder.getFullPathName(), "-o", path ("named.wav") }, copy);
    ASSERT_EQ (0, named.exitCode) << named.output;
    // A bundle also sits beside the program, yet the one named with --plugin is used.
    EXPECT_TRUE (named.output.contains ("Bundle:      " + userFolder.getFullPathName() + " (given with --plugin)")) << named.output;
}

TEST_F (RenderToolWindowsTest, CtrlCStopsTheRenderRemovesItsTemporaryFileAndEndsAsCtrlCDoes)
{
    // A long input, so that the render is still running when Ctrl-C arrives.
    writeLongSilence (folder.getChildFile ("long.wav"));
    const auto namesBefore = namesIn (folder);

    // A console of its own, as in a command prompt window, which Ctrl-C reaches.
    std::wstring commandLine ((juce::String ("\"") + TARVEL_RENDER_EXECUTABLE + "\" \"" + path ("long.wav") + "\" -o \""
                               + path ("out.wav") + "\" --block-size 1")
                                  .toWideCharPointer());
    // CreateProcessW may write into its command-line buffer, hence the writable std::wstring
    // passed through data(); --block-size 1 keeps the render slow.
    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION process {};
    ASSERT_TRUE (CreateProcessW (nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                                 &startup, &process));

    EXPECT_EQ (1, waitForRenderUnderWay (folder));

    // Press Ctrl-C in the render's console: this test joins it for the moment, ignoring the key itself.
    FreeConsole();
    // A process can be attached to only one console, so the test leaves its own console before
    // joining the render's.
    EXPECT_TRUE (AttachConsole (process.dwProcessId));
    SetConsoleCtrlHandler (nullptr, TRUE);
    // Process group 0 sends the event to every process attached to this console, which now
    // includes the test itself.
    EXPECT_TRUE (GenerateConsoleCtrlEvent (CTRL_C_EVENT, 0));

    EXPECT_EQ (WAIT_OBJECT_0, WaitForSingleObject (process.hProcess, 30000));
    // Leaves the render's console and restores default Ctrl-C handling, so that later code in this
    // process is not left ignoring Ctrl-C.
    FreeConsole();
    SetConsoleCtrlHandler (nullptr, FALSE);
    DWORD status = 0;
    GetExitCodeProcess (process.hProcess, &status);
    // Both handles returned by CreateProcessW are closed, or they would stay open.
    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);

    // STATUS_CONTROL_C_EXIT is the status of a console process that was ended by Ctrl-C through
    // the default handling.
    EXPECT_EQ (static_cast<DWORD> (STATUS_CONTROL_C_EXIT), status);
    // No temporary file and no output may be left behind.
    EXPECT_EQ (namesBefore, namesIn (folder));
}
