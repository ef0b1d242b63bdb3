/*
 * Drives the processor's user-preset save, load, rename and delete against a preset folder that
 * misbehaves: made read-only, holding folders where preset files belong, losing a file between
 * listing and use, or given names with path parts, dots and lengths at the file-system limit. Each
 * test builds its state through PluginStorage and the fixture's processor inside a
 * ScopedTemporaryHome. It then checks that every refused operation returns false and leaves
 * parameters, the current preset identity and the files on disk as they were.
 * ScopedUnprivilegedFileAccess makes read-only bits apply even when the tests run as root, and
 * snapshotOutside records everything around the preset folder so stray writes show.
 */
#include "ProcessorFixture.h"
#include "ScopedTemporaryHome.h"

#include <map>
#include <pwd.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace id = ParameterIds;

namespace
{
    /** Makes permission bits count for the calling thread while it lives, also for root, who
        otherwise passes every permission check: the thread's file-system user becomes
        "nobody", which also drops root's file capabilities, for this thread only. */
    class ScopedUnprivilegedFileAccess
    {
    public:
        ScopedUnprivilegedFileAccess()
        {
            // Only root needs the switch; any other user already meets the permission bits, so the
            // object stays inactive and the destructor does nothing.
            if (::geteuid() != 0)
                return;

            const auto* nobody = ::getpwnam ("nobody");
            // setfsgid and setfsuid return the previous value, which the destructor puts back;
            // when no "nobody" entry exists, the fixed id 65534 is used instead.
            previousGroup = ::setfsgid (nobody != nullptr ? nobody->pw_gid : 65534);
            previousUser = ::setfsuid (nobody != nullptr ? nobody->pw_uid : 65534);
            // Set only after both ids were changed, so the destructor restores nothing for a
            // non-root user.
            active = true;
        }

        ~ScopedUnprivilegedFileAccess()
        {
            if (! active)
                return;

            ::setfsuid (static_cast<uid_t> (previousUser));
            ::setfsgid (static_cast<gid_t> (previousGroup));
        }

    private:
        bool active = false;
        // Hold the ids returned by setfsuid and setfsgid as int; they are cast back to uid_t and
        // gid_t on restore.
        int previousUser = 0, previousGroup = 0;

        JUCE_DECLARE_NON_COPYABLE (ScopedUnprivilegedFileAccess)
    };

    /** Every file and folder below root, with content and modification time, except what lies in excluded. */
    std::map<juce::String, juce::String> snapshotOutside (const juce::File& root, const juce::File& excluded)
    {
        std::map<juce::String, juce::String> snapshot;

        // Recursive walk over files and folders alike; keys are paths relative to root, so two
        // snapshots of the same tree compare equal as maps.
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
        {
            const auto file = entry.getFile();
            // Skips excluded itself and anything below it, so the preset folder's own changes
            // never count.
            if (file == excluded || file.isAChildOf (excluded))
                continue;

            // A folder is recorded only as present, a file as "modification time in
            // milliseconds:full text", so a rewrite with identical text still differs by its time.
            snapshot[file.getRelativePathFrom (root)] = file.isDirectory()
                ? juce::String ("folder")
                : juce::String (file.getLastModificationTime().toMilliseconds()) + ":" + file.loadFileAsString();
        }

        return snapshot;
    }
}

// The tests rely on this storage and the processor resolving a preset name to the same file, so
// presetFolder and getPresetFile show what the processor's preset calls touched.
class PresetLibraryFaultTest : public ProcessorFixture
{
protected:
    // Members are built in declaration order, so home exists before storage; the processor from
    // the fixture base is built before both.
    ScopedTemporaryHome home;
    PluginStorage storage { ProductConfig() };

    juce::File presetFolder() const { return storage.getPresetDirectory(); }

    // A failing ASSERT_TRUE here returns only from this helper, not from the calling test.
    void savePresetWithWidth (const juce::String& name, float width)
    {
        set (id::width, width);
        ASSERT_TRUE (processor.saveUserPreset (name));
    }

    // Folds name, user flag and modified flag into one string such as "Keep (user) *", so one
    // comparison checks all three.
    juce::String identity() const
    {
        return processor.getCurrentPresetName() + (processor.isCurrentPresetUser() ? " (user)" : "")
             + (processor.isCurrentPresetModified() ? " *" : "");
    }

    // Counts direct children, files and folders alike, so a temporary file or stray folder left by
    // a failed operation raises the count.
    int numberOfEntriesInPresetFolder() const
    {
        return presetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    }
};

// Keep is saved at width 150, then width moves to 60 so the current preset is modified; with the
// folder read-only every change must fail and keep both that identity and the 60, while listing
// and loading still work.
TEST_F (PresetLibraryFaultTest, AReadOnlyPresetFolderRefusesEveryChangeButStillLoads)
{
    savePresetWithWidth ("Keep", 150.0f);
    set (id::width, 60.0f);
    const auto keptText = storage.getPresetFile ("Keep").loadFileAsString();
    const auto identityBefore = identity();

    // Write access is changed outside the unprivileged scope, as is the restore below, so the
    // change is made under the folder owner's file identity.
    ASSERT_TRUE (presetFolder().setReadOnly (true));
    {
        const ScopedUnprivilegedFileAccess unprivileged;
        // Confirms the "nobody" identity can still reach the file; otherwise every later check
        // would fail for a reason unrelated to write access.
        ASSERT_TRUE (storage.getPresetFile ("Keep").existsAsFile())
            << "another user cannot reach the temporary folder; give it search permission for everyone";

        // Saving under a new name and saving over Keep both need to write into the folder.
        EXPECT_FALSE (processor.saveUserPreset ("New"));
        EXPECT_FALSE (processor.saveUserPreset ("Keep"));
        EXPECT_FALSE (processor.renameUserPreset ("Keep", "Moved"));
        EXPECT_FALSE (processor.deleteUserPreset ("Keep"));
        EXPECT_EQ (identityBefore, identity());
        EXPECT_EQ (60.0f, processor.getParameterValue (id::width));

        EXPECT_EQ (juce::StringArray ("Keep"), processor.getUserPresetNames());
        EXPECT_TRUE (processor.loadUserPreset ("Keep")) << "reading needs no write access";
        // 150 shows the load took Keep's stored width rather than the current 60.
        EXPECT_EQ (150.0f, processor.getParameterValue (id::width));
    }
    ASSERT_TRUE (presetFolder().setReadOnly (false));

    // Unchanged text shows no refused operation rewrote Keep; a single entry shows no temporary or
    // renamed file remains.
    EXPECT_EQ (keptText, storage.getPresetFile ("Keep").loadFileAsString());
    EXPECT_EQ (1, numberOfEntriesInPresetFolder()) << "a file was left behind";
}

TEST_F (PresetLibraryFaultTest, AFolderWhereAPresetFileWasIsNeverTouched)
{
    savePresetWithWidth ("Mix", 150.0f);
    savePresetWithWidth ("Other", 50.0f);
    const auto otherText = storage.getPresetFile ("Other").loadFileAsString();

    // One folder holds the user's own files, the other is empty.
    const auto mix = storage.getPresetFile ("Mix");
    ASSERT_TRUE (mix.deleteFile());
    // create() makes the missing parents, so the path where Mix's preset file was becomes a folder
    // holding notes.txt.
    ASSERT_TRUE (mix.getChildFile ("notes.txt").create().wasOk());
    // Hollow's preset path becomes an empty folder.
    ASSERT_TRUE (storage.getPresetFile ("Hollow").createDirectory().wasOk());

    for (const auto* name : { "Mix", "Hollow" })
    {
        SCOPED_TRACE (name);
        set (id::width, 70.0f);
        // State captured after width 70, so any partial load shows as a difference.
        const auto stateBefore = processor.createStateTree();

        EXPECT_FALSE (processor.loadUserPreset (name));
        EXPECT_TRUE (processor.createStateTree().isEquivalentTo (stateBefore));
        EXPECT_FALSE (processor.saveUserPreset (name));
        EXPECT_FALSE (processor.deleteUserPreset (name));
        EXPECT_FALSE (processor.renameUserPreset (name, "Renamed"));
        // Renaming Other onto the folder's name must fail too, leaving Other where it was.
        EXPECT_FALSE (processor.renameUserPreset ("Other", name));
        EXPECT_TRUE (processor.createStateTree().isEquivalentTo (stateBefore));
        // After every attempt the path is still a folder: neither deleted nor replaced by a file.
        EXPECT_TRUE (storage.getPresetFile (name).isDirectory());
    }

    EXPECT_TRUE (mix.getChildFile ("notes.txt").existsAsFile());
    EXPECT_EQ (otherText, storage.getPresetFile ("Other").loadFileAsString());
    // Folders at preset paths are not listed as presets.
    EXPECT_EQ (juce::StringArray ("Other"), processor.getUserPresetNames());
    // The Mix folder, the Hollow folder and Other's file make the three entries.
    EXPECT_EQ (3, numberOfEntriesInPresetFolder()) << "a file was left behind";
}

TEST_F (PresetLibraryFaultTest, AFileDeletedBetweenListingAndUseFailsWithNothingChanged)
{
    savePresetWithWidth ("Gone", 150.0f);
    set (id::width, 70.0f);
    // The list is taken while Gone exists and its file is removed afterwards, so each call below
    // gets a name that was valid when listed.
    const auto listed = processor.getUserPresetNames();
    ASSERT_EQ (juce::StringArray ("Gone"), listed);
    ASSERT_TRUE (storage.getPresetFile ("Gone").deleteFile());

    const auto stateBefore = processor.createStateTree();
    EXPECT_FALSE (processor.loadUserPreset (listed[0]));
    EXPECT_FALSE (processor.renameUserPreset (listed[0], "New"));
    EXPECT_FALSE (processor.deleteUserPreset (listed[0]));

    EXPECT_TRUE (processor.createStateTree().isEquivalentTo (stateBefore));
    // None of the failed calls recorded an undo step.
    EXPECT_FALSE (processor.canUndo());
    // No call recreated the deleted file.
    EXPECT_EQ (0, numberOfEntriesInPresetFolder());
}

TEST_F (PresetLibraryFaultTest, HostileNamesActOnTheSanitisedNameInsideThePresetFolderOnly)
{
    ASSERT_TRUE (presetFolder().createDirectory().wasOk());
    // pathconf gives the longest file name the folder's file system allows; the folder is created
    // first because pathconf needs an existing path.
    const auto longestFileName = static_cast<int> (::pathconf (presetFolder().getFullPathName().toRawUTF8(), _PC_NAME_MAX));
    ASSERT_GT (longestFileName, 4);
    // E.g. with a limit of 255, a preset name may have 251 characters.
    const auto longestName = longestFileName - 4;   // room for ".xml"

    // Valid presets where a name that escaped the folder would lead: none may be read.
    juce::ValueTree decoy ("PARAMETERS");
    // A PARAMETERS tree with width 12.34; a load that reached any decoy would set width to 12.34
    // instead of the values the loop expects.
    decoy.appendChild (juce::ValueTree ("PARAM", { { "id", "width" }, { "value", 12.34 } }), nullptr);
    // getSiblingFile places each path beside the preset folder, the "../" ones one or more levels
    // above it; create() makes the file and its parents before the XML is written into it.
    for (const auto& path : { "outside.xml", "etcpasswd.xml", "../outside.xml", "../../outside.xml", "../../../outside.xml" })
        ASSERT_TRUE (presetFolder().getSiblingFile (path).create().wasOk() && decoy.createXml()->writeTo (presetFolder().getSiblingFile (path)));

    // Taken after the decoys exist, so only changes made by the loop count.
    const auto outsideBefore = snapshotOutside (home.getFolder(), presetFolder());

    // Punctuation, dot names, relative and absolute path forms, backslashes, a home shortcut,
    // names at, under and just over the length limit, and a 1200-character name made of
    // separators.
    const juce::String names[] {
        "?!.,;:*", "..", ".", "../outside", "../../../../outside", "/tmp/../outside", "a\\..\\..\\b", "sub/dir/name", "~/home",
        juce::String::repeatedString ("a", longestName), juce::String::repeatedString ("b", longestName - 4),
        juce::String::repeatedString ("c", longestName + 1), juce::String::repeatedString ("d/", 600),
    };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name.substring (0, 40) + " (" + juce::String (name.length()) + " characters)");
        // Success is predicted from the sanitised length, so the test follows whatever
        // sanitisePresetName keeps: with 251 allowed, a result of 251 characters fits and one of
        // 252 does not.
        const auto fits = PluginStorage::sanitisePresetName (name).length() <= longestName;
        set (id::width, 80.0f);

        EXPECT_FALSE (processor.loadUserPreset (name)) << "nothing of that name is in the folder yet";
        // Width still at 80 shows no decoy was loaded.
        EXPECT_EQ (80.0f, processor.getParameterValue (id::width));

        const auto identityBefore = identity();
        EXPECT_EQ (fits, processor.saveUserPreset (name));
        // A successful save makes the name as passed the current user preset; a refused one leaves
        // the identity as it was.
        EXPECT_EQ (fits ? name + " (user)" : identityBefore, identity());
        // Even for names that do not fit, the resolved file lies directly in the preset folder.
        EXPECT_EQ (presetFolder(), storage.getPresetFile (name).getParentDirectory());
        EXPECT_EQ (fits, storage.getPresetFile (name).existsAsFile());

        set (id::width, 90.0f);
        EXPECT_EQ (fits, processor.loadUserPreset (name));
        // 80 comes back from the saved file; a refused save left nothing to load, so width stays
        // at 90.
        EXPECT_EQ (fits ? 80.0f : 90.0f, processor.getParameterValue (id::width));

        EXPECT_EQ (fits, processor.renameUserPreset (name, "Renamed"));
        EXPECT_EQ (fits, processor.renameUserPreset ("Renamed", name));
        EXPECT_EQ (fits, processor.deleteUserPreset (name));
        // Each round ends with an empty folder, so the next round's first load finds nothing.
        EXPECT_EQ (0, numberOfEntriesInPresetFolder());
    }

    // Compares every path, time and content outside the preset folder with the snapshot taken
    // before the loop.
    EXPECT_TRUE (snapshotOutside (home.getFolder(), presetFolder()) == outsideBefore)
        << "a file outside the preset folder was written, renamed or deleted";
}
