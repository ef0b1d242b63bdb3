/*
 * Tests PluginStorage, which keeps each preset as an XML file in a per-version folder under the
 * user data folder, here the temporary home's. New names are sanitised, yet files placed by hand
 * work under the names they are listed with, and every name resolves to a file directly inside the
 * preset folder. A failed write must leave the earlier file and no other file behind, which the
 * tests check on systems other than Windows by capping the size of written files. A failed read
 * must leave its output tree as it was.
 */
#include "ScopedTemporaryHome.h"
#include "presets/PluginStorage.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
#include <csignal>
#include <sys/resource.h>
#endif

namespace
{
    // The smallest state the tests need: a PARAMETERS root with a preset name and one width entry.
    juce::ValueTree stateWithWidth (double width)
    {
        juce::ValueTree state ("PARAMETERS", { { "uiCurrentPresetName", "Presets" } });
        state.appendChild (juce::ValueTree ("PARAM", { { "id", "width" }, { "value", width } }), nullptr);
        return state;
    }

    juce::String contentOf (const juce::File& file)
    {
        return file.loadFileAsString();
    }

#if ! JUCE_WINDOWS
    /** Caps the size of any file this process writes, as a nearly full disk does. Unlike
        permission bits it also stops root, whom these tests may run as. */
    class ScopedFileSizeLimit
    {
    public:
        // Only the soft limit is lowered, and the previous limits are kept so the destructor can
        // restore them; applied records whether the system accepted the change, which the tests
        // assert before relying on it.
        explicit ScopedFileSizeLimit (rlim_t maximumBytes)
        {
            ::getrlimit (RLIMIT_FSIZE, &previous);
            auto limited = previous;
            limited.rlim_cur = maximumBytes;
            applied = ::setrlimit (RLIMIT_FSIZE, &limited) == 0;

            // Past the limit a write then fails (or stops short) instead of killing the process.
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        }

        ~ScopedFileSizeLimit()
        {
            ::setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

        bool wasApplied() const noexcept { return applied; }

    private:
        rlimit previous {};
        bool applied = false;
        void (*previousHandler) (int) = nullptr;
    };
#endif
}

class PluginStorageTest : public ::testing::Test
{
protected:
    ScopedTemporaryHome home;
    PluginStorage storage { ProductConfig() };

    juce::File presetFolder() const { return storage.getPresetDirectory(); }

    void placeFile (const juce::String& fileName, const juce::String& content)
    {
        // A failed ASSERT inside a helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE (presetFolder().createDirectory().wasOk());
        ASSERT_TRUE (presetFolder().getChildFile (fileName).replaceWithText (content));
    }
};

TEST_F (PluginStorageTest, KeepsPresetsPerCompanyProductAndVersionBelowTheUserDataFolder)
{
    // The version part of the path comes from the build's version macro.
    const auto base = home.getUserDataFolder().getChildFile ("KorvaneAudio/Tarvel/version_" TARVEL_VERSION);
    EXPECT_EQ (base, storage.getBaseDirectory());
    EXPECT_EQ (base.getChildFile ("Presets"), presetFolder());
    // A slash is dropped rather than making a subfolder, so My Mix/2 becomes the file My Mix2.xml.
    EXPECT_EQ (base.getChildFile ("Presets/My Mix2.xml"), storage.getPresetFile ("My Mix/2"));

    // Only the version differs, so another version gets a folder of its own.
    ProductConfig nextVersion;
    nextVersion.version = "2.0.0";
    EXPECT_EQ (home.getUserDataFolder().getChildFile ("KorvaneAudio/Tarvel/version_2.0.0"),
               PluginStorage (nextVersion).getBaseDirectory());
}

TEST_F (PluginStorageTest, SanitisesNamesByTrimmingThenFiltering)
{
    // Trimming runs before filtering, so a space is removed only if it was at an end before any
    // character was dropped: in !x with a trailing space the space goes, then the mark, leaving x.
    // Dots and slashes are filtered too, so ../../etc/passwd becomes etcpasswd, and a name left
    // empty becomes Preset.
    const std::pair<const char*, const char*> cases[] {
        { "My Mix/2", "My Mix2" },
        { "???", "Preset" },
        { "", "Preset" },
        { "   ", "Preset" },
        { "x !", "x " },                // the space was not at the end when trimming ran
        { "!x ", "x" },
        { "  Bass_Heavy-2  ", "Bass_Heavy-2" },
        { "../../etc/passwd", "etcpasswd" },
        { "Caf\xc3\xa9 \"Live\"", "Caf Live" },
        { "tab\there", "tabhere" },
    };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ (juce::String (expected), PluginStorage::sanitisePresetName (juce::String::fromUTF8 (name))) << name;
}

TEST_F (PluginStorageTest, ListsPresetFilesSortedIgnoringCaseAndNothingElse)
{
    EXPECT_TRUE (storage.listUserPresets().isEmpty()) << "no preset folder yet";

    // Only files ending in .xml count, listed without the extension; the text file, the temporary
    // file and a file named only .xml are left out.
    for (const auto* name : { "b.xml", "A.xml", "c.xml", "_under.xml", "notes.txt", "old.xml.tmp", ".xml" })
        placeFile (name, "<PARAMETERS/>");

    // A folder named like a preset and a file one level down must also stay out of the list.
    ASSERT_TRUE (presetFolder().getChildFile ("x.xml").createDirectory().wasOk());
    ASSERT_TRUE (presetFolder().getChildFile ("sub/inner.xml").create().wasOk());

    // Compared in upper case, so "_" (after "Z") sorts behind the letters.
    EXPECT_EQ (juce::StringArray ({ "A", "b", "c", "_under" }), storage.listUserPresets());
}

TEST_F (PluginStorageTest, WritesTheStateAsWrappedXmlWithCrLfLineEnds)
{
    auto state = stateWithWidth (137.5);
    // A long name and two window sizes make the root tag's attributes long enough to wrap.
    state.setProperty ("uiCurrentPresetName", "A Fairly Long Preset Name", nullptr);
    state.setProperty ("uiSavedWindowWidth", 1056.0, nullptr);
    state.setProperty ("uiSavedWindowHeight", 640.0, nullptr);
    ASSERT_TRUE (storage.writePresetFile ("Wide One", state));

    const auto text = storage.getPresetFile ("Wide One").loadFileAsString();
    // The declaration, a blank line, then the root element, each line ended by CR LF.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS")) << text;
    // Once every CR LF pair is removed, no lone CR or LF may remain.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "a line end other than CR LF";
    EXPECT_TRUE (text.contains ("uiSavedWindowWidth=\"1056.0\"\r\n" + juce::String::repeatedString (" ", 12) + "uiSavedWindowHeight"))
        << "attributes wrap after 60 columns: " << text;

    juce::ValueTree read;
    ASSERT_TRUE (storage.readPresetFile ("Wide One", read));
    // An equivalent tree comes back, so wrapping and line ends change no value.
    EXPECT_TRUE (read.isEquivalentTo (state));
}

TEST_F (PluginStorageTest, ASecondSaveReplacesTheFileAndLeavesNoTemporaryFiles)
{
    ASSERT_TRUE (storage.writePresetFile ("Mix", stateWithWidth (50.0)));
    ASSERT_TRUE (storage.writePresetFile ("Mix", stateWithWidth (150.0)));

    juce::ValueTree read;
    ASSERT_TRUE (storage.readPresetFile ("Mix", read));
    EXPECT_EQ (150.0, static_cast<double> (read.getChildWithProperty ("id", "width").getProperty ("value")));
    // One entry only: the replaced file, with nothing left over from either write.
    EXPECT_EQ (1, presetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories));
}

#if ! JUCE_WINDOWS
TEST_F (PluginStorageTest, AWriteThatCannotCompleteKeepsTheOldFile)
{
    ASSERT_TRUE (storage.writePresetFile ("Keep", stateWithWidth (50.0)));
    const auto file = storage.getPresetFile ("Keep");
    const auto before = contentOf (file);
    // The bigger state carries a 4000-character name, far past the 100-byte cap, so the new file
    // cannot be written in full.
    const auto bigger = stateWithWidth (150.0).setProperty ("uiCurrentPresetName", juce::String::repeatedString ("x", 4000), nullptr);

    // 0: nothing can be written at all; 100: the write stops short, as on a full disk.
    for (const rlim_t limit : { rlim_t (0), rlim_t (100) })
    {
        SCOPED_TRACE (static_cast<int> (limit));
        // Starts true so that the check below fails if the write is never reached.
        bool written = true;
        {
            // The limit is lifted when this block ends, so the checks below run without it.
            const ScopedFileSizeLimit fullDisk (limit);
            ASSERT_TRUE (fullDisk.wasApplied());
            written = storage.writePresetFile ("Keep", bigger);
        }

        EXPECT_FALSE (written);
        EXPECT_EQ (before, contentOf (file));
        EXPECT_EQ (1, presetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories)) << "a temporary file was left";
    }
}
#endif

TEST_F (PluginStorageTest, AFolderThatCannotBeCreatedFailsTheWrite)
{
    ASSERT_TRUE (storage.getBaseDirectory().createDirectory().wasOk());
    // A plain file takes the preset folder's path, so the folder can never be created.
    ASSERT_TRUE (presetFolder().replaceWithText ("a file where the preset folder belongs"));

    EXPECT_FALSE (storage.writePresetFile ("Mix", stateWithWidth (50.0)));
    // Nothing is listed because the path is not a folder, and the file standing there is left as
    // it was.
    EXPECT_TRUE (storage.listUserPresets().isEmpty());
    EXPECT_TRUE (presetFolder().existsAsFile());
}

TEST_F (PluginStorageTest, ReadingFailsForAnythingButAWellFormedXmlFileAndLeavesTheOutputAlone)
{
    ASSERT_TRUE (storage.writePresetFile ("Good", stateWithWidth (50.0)));
    const auto good = storage.getPresetFile ("Good").loadFileAsString();

    placeFile ("Empty.xml", {});
    placeFile ("Text.xml", "just some words");
    // Cutting 20 characters removes the closing part of the document.
    placeFile ("Truncated.xml", good.dropLastCharacters (20));
    placeFile ("Unclosed.xml", "<PARAMETERS><PARAM id=\"width\" value=\"50\"/>");
    placeFile ("BadAttribute.xml", "<PARAMETERS uiCurrentPresetName=\"x></PARAMETERS>");
    // The substring stops right after the nine characters of the quoted name, inside the first
    // tag.
    placeFile ("CutInFirstTag.xml", good.substring (0, good.indexOf ("\"Presets\"") + 9));
    placeFile ("AttributeTwice.xml", "<PARAMETERS><PARAM id=\"mono\" value=\"0\" id=\"sideMonitor\" value=\"1\"/></PARAMETERS>");
    // An entity that refers to itself would never finish expanding, so the read must fail instead.
    placeFile ("SelfReferringEntity.xml", "<!DOCTYPE a [<!ENTITY e \"&e;\">]><PARAMETERS uiCurrentPresetName=\"&e;\"/>");
    ASSERT_TRUE (presetFolder().getChildFile ("Folder.xml").createDirectory().wasOk());

    const char notUtf8[] = "<PARAMETERS uiCurrentPresetName=\"\xff\xfe\"/>";
    ASSERT_TRUE (presetFolder().getChildFile ("NotUtf8.xml").replaceWithData (notUtf8, sizeof (notUtf8) - 1));

    for (const auto* name : { "Empty", "Text", "Truncated", "Unclosed", "BadAttribute", "CutInFirstTag", "AttributeTwice",
                              "SelfReferringEntity", "NotUtf8", "Folder", "Missing" })
    {
        // The output starts as a tree of type UNTOUCHED, so any partial fill by a failed read
        // would show.
        juce::ValueTree out ("UNTOUCHED");
        EXPECT_FALSE (storage.readPresetFile (name, out)) << name;
        EXPECT_TRUE (out.hasType ("UNTOUCHED")) << name;
    }

    juce::ValueTree other;
    placeFile ("Other Root.xml", "<SomethingElse><PARAM id=\"width\" value=\"20\"/></SomethingElse>");
    EXPECT_TRUE (storage.readPresetFile ("Other Root", other)) << "the root element's tag may be anything";

    const char withByteOrderMark[] = "\xef\xbb\xbf<PARAMETERS/>";
    ASSERT_TRUE (presetFolder().getChildFile ("Marked.xml").replaceWithData (withByteOrderMark, sizeof (withByteOrderMark) - 1));
    EXPECT_TRUE (storage.readPresetFile ("Marked", other)) << "a text editor may put a byte-order mark first";
}

TEST_F (PluginStorageTest, HandPlacedFilesAreUsableUnderTheNamesTheyAreListedWith)
{
    const auto cafe = juce::String::fromUTF8 ("Caf\xc3\xa9");
    placeFile (cafe + ".xml", "<PARAMETERS/>");
    placeFile ("What!.xml", "<PARAMETERS/>");
    placeFile (" Spaced .xml", "<PARAMETERS/>");

    // Names appear as stored, spaces and punctuation kept, sorted so the leading space comes
    // first.
    EXPECT_EQ (juce::StringArray (" Spaced ", cafe, "What!"), storage.listUserPresets());

    juce::ValueTree read;
    EXPECT_TRUE (storage.readPresetFile (cafe, read));
    EXPECT_TRUE (storage.readPresetFile (" Spaced ", read));
    EXPECT_FALSE (storage.readPresetFile ("Caf", read)) << "a sanitised spelling is another file";

    // Rename and delete accept the listed names as well.
    EXPECT_TRUE (storage.renamePresetFile ("What!", "Question"));
    EXPECT_TRUE (storage.deletePresetFile (cafe));
    EXPECT_EQ (juce::StringArray ({ " Spaced ", "Question" }), storage.listUserPresets());

    // A save under a listed name replaces that very file, as the overwrite question promised.
    ASSERT_TRUE (storage.writePresetFile (" Spaced ", stateWithWidth (75.0)));
    // Still two names: the save replaced the hand-placed file rather than creating a sanitised
    // Spaced beside it.
    EXPECT_EQ (juce::StringArray ({ " Spaced ", "Question" }), storage.listUserPresets());
}

TEST_F (PluginStorageTest, NoNameReachesAFileOutsideThePresetFolder)
{
    const auto outside = storage.getBaseDirectory().getChildFile ("outside.xml");
    ASSERT_TRUE (outside.create().wasOk());
    ASSERT_TRUE (outside.replaceWithText ("<PARAMETERS/>"));
    ASSERT_TRUE (storage.writePresetFile ("Inside", stateWithWidth (50.0)));

    // Climbs from the preset folder to the product folder and back into this version's folder, a
    // path that would reach the outside file if followed.
    const auto* intoAnotherVersionsFolder = "../../version_" TARVEL_VERSION "/outside";
    for (const auto* name : { "../outside", intoAnotherVersionsFolder, "/tmp/outside", "~/outside", "~root/outside", "..", "." })
    {
        SCOPED_TRACE (name);
        // Whatever dots, slashes or tildes a name holds, it resolves to a file directly inside the
        // preset folder.
        EXPECT_EQ (presetFolder(), storage.getPresetFile (name).getParentDirectory());

        juce::ValueTree read;
        EXPECT_FALSE (storage.readPresetFile (name, read));
        EXPECT_FALSE (storage.deletePresetFile (name));
        EXPECT_FALSE (storage.renamePresetFile (name, "Moved"));
        // Renaming to such a name and back succeeds because it stays inside the folder; the
        // outside file is checked afterwards.
        EXPECT_TRUE (storage.renamePresetFile ("Inside", name));
        EXPECT_TRUE (storage.renamePresetFile (name, "Inside"));
    }

    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_EQ (juce::StringArray ("Inside"), storage.listUserPresets());
}

TEST_F (PluginStorageTest, RenameAndDeleteFailWithoutTouchingAnything)
{
    ASSERT_TRUE (storage.writePresetFile ("A", stateWithWidth (10.0)));
    ASSERT_TRUE (storage.writePresetFile ("B", stateWithWidth (20.0)));
    ASSERT_TRUE (presetFolder().getChildFile ("Dir.xml").createDirectory().wasOk());
    const auto a = contentOf (storage.getPresetFile ("A"));
    const auto b = contentOf (storage.getPresetFile ("B"));

    // Renaming onto an existing file, an empty or blank name, or a folder must all fail.
    for (const auto* target : { "B", "", "   ", "Dir" })
        EXPECT_FALSE (storage.renamePresetFile ("A", target)) << "'" << target << "'";

    EXPECT_FALSE (storage.renamePresetFile ("Missing", "C"));
    // A folder named like a preset can be neither renamed nor deleted.
    EXPECT_FALSE (storage.renamePresetFile ("Dir", "C"));
    EXPECT_FALSE (storage.deletePresetFile ("Missing"));
    EXPECT_FALSE (storage.deletePresetFile ("Dir"));

    // Both files keep their exact contents after every failed call.
    EXPECT_EQ (a, contentOf (storage.getPresetFile ("A")));
    EXPECT_EQ (b, contentOf (storage.getPresetFile ("B")));
    EXPECT_TRUE (presetFolder().getChildFile ("Dir.xml").isDirectory());
    EXPECT_EQ (juce::StringArray ({ "A", "B" }), storage.listUserPresets());
}

#if ! JUCE_WINDOWS
TEST_F (PluginStorageTest, WithoutAUserDataFolderEveryOperationFailsAndWritesNothing)
{
    const auto workingFolder = home.getFolder().getChildFile ("cwd");
    ASSERT_TRUE (workingFolder.createDirectory().wasOk());
    const auto previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    // Any file written to a relative path would now land in this folder, where the count at the
    // end finds it.
    ASSERT_TRUE (workingFolder.setAsCurrentWorkingDirectory());
    // Records whether that folder under the root already existed, so the final check fails only if
    // this test created it.
    const auto rootConfigExisted = juce::File ("/.config/KorvaneAudio").exists();

    for (const auto* badHome : { "", "relative/home" })
    {
        SCOPED_TRACE (badHome);
        // An empty or relative home leaves no usable user data folder, so every path below is an
        // empty File.
        ScopedTemporaryHome::setHome (badHome);

        EXPECT_EQ (juce::File(), storage.getBaseDirectory());
        EXPECT_EQ (juce::File(), storage.getPresetFile ("Mix"));
        EXPECT_FALSE (storage.writePresetFile ("Mix", stateWithWidth (50.0)));
        EXPECT_TRUE (storage.listUserPresets().isEmpty());

        juce::ValueTree read;
        EXPECT_FALSE (storage.readPresetFile ("Mix", read));
        EXPECT_FALSE (storage.deletePresetFile ("Mix"));
        EXPECT_FALSE (storage.renamePresetFile ("Mix", "Other"));
    }

    // Restored before counting, so the count reflects only what the operations left.
    previousWorkingFolder.setAsCurrentWorkingDirectory();
    // An empty folder shows that no operation fell back to a relative path.
    EXPECT_EQ (0, workingFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories));
    EXPECT_TRUE (rootConfigExisted || ! juce::File ("/.config/KorvaneAudio").exists());
}
#endif
