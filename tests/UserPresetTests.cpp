/*
 * Tests the processor's user-preset operations (save, load, rename and delete) on a
 * ProcessorFixture inside a temporary home folder. Each test drives the processor through set()
 * and its preset calls, then checks the files through a separate PluginStorage, the current preset
 * identity (name, user flag, modified flag) through Identity, and the undo history. Saving,
 * renaming and deleting must add no undo step. A load adds one step, except when it changes
 * nothing.
 */
#include "ProcessorFixture.h"
#include "ScopedTemporaryHome.h"

namespace id = ParameterIds;

class UserPresetTest : public ProcessorFixture
{
protected:
    // Declared before storage, so the temporary home is constructed before storage and destroyed
    // after it.
    ScopedTemporaryHome home;
    // Used to find preset files independently of the processor, so each test checks what actually
    // reached the disk.
    PluginStorage storage { ProductConfig() };

    // Groups the three identity values so one EXPECT_EQ compares them all, and operator<< prints a
    // failing value readably.
    struct Identity
    {
        juce::String name;
        bool isUser;
        bool modified;

        bool operator== (const Identity& other) const
        {
            return name == other.name && isUser == other.isUser && modified == other.modified;
        }

        friend std::ostream& operator<< (std::ostream& out, const Identity& i)
        {
            return out << "(" << i.name << ", " << (i.isUser ? "user" : "factory") << (i.modified ? ", modified)" : ")");
        }
    };

    Identity identity() const
    {
        return { processor.getCurrentPresetName(), processor.isCurrentPresetUser(), processor.isCurrentPresetModified() };
    }

    // An ASSERT inside a void helper returns only from the helper, so a failed save is reported
    // but the calling test keeps running.
    void savePresetWithWidth (const juce::String& name, float width)
    {
        set (id::width, width);
        ASSERT_TRUE (processor.saveUserPreset (name));
    }
};

// The slash is dropped from the file name, while the identity and display name keep "My Mix/2" as
// passed.
TEST_F (UserPresetTest, SavingWritesTheSanitisedFileAndKeepsTheNameAsPassed)
{
    set (id::balance, 20.0f);
    ASSERT_TRUE (processor.saveUserPreset ("My Mix/2"));
    EXPECT_TRUE (storage.getPresetDirectory().getChildFile ("My Mix2.xml").existsAsFile());
    EXPECT_EQ ((Identity { "My Mix/2", true, false }), identity());
    EXPECT_EQ (juce::String ("My Mix/2"), processor.getCurrentPresetDisplayName());
    EXPECT_FALSE (processor.canUndo()) << "saving is not an undo step";

    // A name with nothing usable left for a file name falls back to the file "Preset.xml".
    ASSERT_TRUE (processor.saveUserPreset ("???"));
    EXPECT_TRUE (storage.getPresetDirectory().getChildFile ("Preset.xml").existsAsFile());
    // The list comes from the file names, so it shows the sanitised "My Mix2" and not the name as
    // passed.
    EXPECT_EQ (juce::StringArray ({ "My Mix2", "Preset" }), processor.getUserPresetNames());
}

// After a factory load and an edit, the file must record the identity current before the save
// ("Wide 150", factory, modified), not the new name "Mine".
TEST_F (UserPresetTest, TheFileRecordsTheIdentityCurrentBeforeTheSave)
{
    processor.loadFactoryPreset ("Wide 150");
    set (id::balance, -30.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Mine"));

    const auto xml = juce::parseXML (storage.getPresetFile ("Mine"));
    ASSERT_NE (nullptr, xml);
    EXPECT_EQ (juce::String ("PARAMETERS"), xml->getTagName());
    // Checks both the set of root attributes and their order; the lambda collects the names by
    // index.
    EXPECT_EQ (juce::StringArray ({ "uiCurrentPresetName", "uiCurrentPresetIsUser", "uiCurrentPresetModified",
                                    "uiSavedWindowWidth", "uiSavedWindowHeight", "uiSavedWindowSizeSet" }),
               [&xml] { juce::StringArray names; for (int i = 0; i < xml->getNumAttributes(); ++i) names.add (xml->getAttributeName (i)); return names; }());
    EXPECT_EQ (juce::String ("Wide 150"), xml->getStringAttribute ("uiCurrentPresetName"));
    EXPECT_FALSE (xml->getBoolAttribute ("uiCurrentPresetIsUser"));
    EXPECT_TRUE (xml->getBoolAttribute ("uiCurrentPresetModified"));
    // The file must hold 11 child elements, and each one can be found by its id attribute.
    EXPECT_EQ (11, xml->getNumChildElements());
    EXPECT_EQ (-30.0, xml->getChildByAttribute ("id", "balance")->getDoubleAttribute ("value"));
}

// A load applies the file's values but keeps the current power and output. It forms one undo step
// named "Load User Preset" and discards any redo step.
TEST_F (UserPresetTest, LoadingAppliesTheFileKeepsPowerAndOutputAndIsOneUndoStep)
{
    set (id::mono, 1.0f);
    set (id::balance, 12.5f);
    savePresetWithWidth ("Stored", 140.0f);     // power on, output 0 dB in the file

    set (id::mono, 0.0f);
    set (id::balance, -50.0f);
    set (id::width, 60.0f);
    set (id::power, 0.0f);
    set (id::output, -9.0f);
    processor.loadFactoryPreset ("Side Check");
    // Undoing the factory load returns to the edited state after the save, which is why the
    // identity before the load is "Stored", user, modified.
    processor.undo();   // leaves a redo step, which the load must replace
    ASSERT_TRUE (processor.canRedo());
    const Identity before { "Stored", true, true };
    ASSERT_EQ (before, identity());

    ASSERT_TRUE (processor.loadUserPreset ("Stored"));
    EXPECT_EQ (140.0f, processor.getParameterValue (id::width));
    EXPECT_EQ (1.0f, processor.getParameterValue (id::mono));
    EXPECT_EQ (12.5f, processor.getParameterValue (id::balance));
    // Power stays 0 and output stays -9 dB, although the file holds power on and 0 dB.
    EXPECT_EQ (0.0f, processor.getParameterValue (id::power));
    EXPECT_EQ (-9.0f, processor.getParameterValue (id::output));
    EXPECT_EQ ((Identity { "Stored", true, false }), identity());
    EXPECT_EQ (juce::String ("Load User Preset"), processor.getUndoDescription());
    EXPECT_FALSE (processor.canRedo());

    // One undo reverts every value the load changed, together with the identity.
    processor.undo();
    EXPECT_EQ (60.0f, processor.getParameterValue (id::width));
    EXPECT_EQ (0.0f, processor.getParameterValue (id::mono));
    EXPECT_EQ (before, identity());

    // Redo puts the loaded state back without reading the file again.
    ASSERT_TRUE (storage.deletePresetFile ("Stored"));
    processor.redo();
    EXPECT_EQ (140.0f, processor.getParameterValue (id::width));
    EXPECT_EQ (-9.0f, processor.getParameterValue (id::output));
    EXPECT_EQ ((Identity { "Stored", true, false }), identity());
}

// Saving leaves no undo step, so canUndo staying false shows that loading identical values
// recorded none either.
TEST_F (UserPresetTest, LoadingWhatIsAlreadyThereRecordsNoStep)
{
    savePresetWithWidth ("Same", 120.0f);
    ASSERT_TRUE (processor.loadUserPreset ("Same"));
    EXPECT_FALSE (processor.canUndo());
}

// The root tag "Other" is still accepted. A PARAM with no value, and parameters missing entirely,
// take their defaults, while power and output keep their current values.
TEST_F (UserPresetTest, AParameterTheFileLacksTakesItsDefault)
{
    storage.getPresetDirectory().createDirectory();
    ASSERT_TRUE (storage.getPresetFile ("Sparse").replaceWithText (
        "<Other><PARAM id=\"width\" value=\"30\"/><PARAM id=\"mono\"/><PARAM id=\"power\" value=\"0\"/></Other>"));

    set (id::monoBassFreq, 333.0f);
    set (id::swapLR, 1.0f);
    set (id::mono, 1.0f);
    set (id::output, 4.0f);

    ASSERT_TRUE (processor.loadUserPreset ("Sparse"));
    EXPECT_EQ (30.0f, processor.getParameterValue (id::width));
    EXPECT_FLOAT_EQ (120.0f, processor.getParameterValue (id::monoBassFreq));
    EXPECT_EQ (0.0f, processor.getParameterValue (id::swapLR));
    EXPECT_EQ (0.0f, processor.getParameterValue (id::mono));
    // The file sets power to 0, but the value set before the load (1) remains.
    EXPECT_EQ (1.0f, processor.getParameterValue (id::power)) << "power is kept even when the file has it";
    EXPECT_EQ (4.0f, processor.getParameterValue (id::output));
}

TEST_F (UserPresetTest, AFailedLoadChangesNothing)
{
    savePresetWithWidth ("Good", 150.0f);
    const auto goodText = storage.getPresetFile ("Good").loadFileAsString();
    const auto folder = storage.getPresetDirectory();
    // The failing cases are an empty file, text that is not XML, half of a valid file, a folder
    // named like a preset, a preset whose file was deleted, and a name never saved.
    ASSERT_TRUE (folder.getChildFile ("Empty.xml").replaceWithText ({}));
    ASSERT_TRUE (folder.getChildFile ("Words.xml").replaceWithText ("not a preset at all"));
    // Integer division takes the first half of the characters, which leaves the root element
    // unclosed.
    ASSERT_TRUE (folder.getChildFile ("Cut.xml").replaceWithText (goodText.substring (0, goodText.length() / 2)));
    ASSERT_TRUE (folder.getChildFile ("Folder.xml").createDirectory().wasOk());
    ASSERT_TRUE (processor.saveUserPreset ("Deleted By Hand"));
    ASSERT_TRUE (storage.getPresetFile ("Deleted By Hand").deleteFile());

    processor.loadFactoryPreset ("Mono Check");
    set (id::width, 77.0f);
    // The tree and undo description are captured after both the factory load and the edit, so each
    // failed load is compared against a nonempty history.
    const auto stateBefore = processor.createStateTree();
    const auto undoBefore = processor.getUndoDescription();
    ASSERT_TRUE (processor.canUndo());

    for (const auto* name : { "Empty", "Words", "Cut", "Folder", "Deleted By Hand", "Never Saved" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (processor.loadUserPreset (name));
        EXPECT_TRUE (processor.createStateTree().isEquivalentTo (stateBefore));
        EXPECT_EQ (undoBefore, processor.getUndoDescription());
        EXPECT_FALSE (processor.canRedo());
    }

    // The identity before the factory load was "Deleted By Hand", the last save. Reaching it with
    // this undo shows the failed loads left the history as it was.
    processor.undo();
    EXPECT_EQ (juce::String ("Deleted By Hand"), processor.getCurrentPresetName()) << "the history was altered";
}

// Renaming the current preset moves its identity to the new name.
TEST_F (UserPresetTest, RenamingTheCurrentUserPresetCarriesItsIdentityOver)
{
    savePresetWithWidth ("Old", 110.0f);
    ASSERT_TRUE (processor.renameUserPreset ("Old", "New"));
    EXPECT_EQ ((Identity { "New", true, false }), identity());

    // A rename sets the identity afresh, as a load or save does.
    set (id::width, 90.0f);
    // The width edit made the preset modified, but the rename resets the flag to unmodified.
    ASSERT_TRUE (processor.renameUserPreset ("New", "Newer"));
    EXPECT_EQ ((Identity { "Newer", true, false }), identity());
    EXPECT_EQ (juce::String ("Newer"), processor.getCurrentPresetDisplayName());

    ASSERT_TRUE (processor.saveUserPreset ("Other"));
    ASSERT_TRUE (processor.renameUserPreset ("Newer", "Elsewhere"));
    EXPECT_EQ ((Identity { "Other", true, false }), identity()) << "renaming another preset leaves the identity alone";
    EXPECT_EQ (juce::StringArray ({ "Elsewhere", "Other" }), processor.getUserPresetNames());
    EXPECT_FALSE (processor.canUndo()) << "renaming is not an undo step";
}

// The current preset is the factory "Wide 125", yet renaming the user preset of that name still
// moves the identity, because only names are compared.
TEST_F (UserPresetTest, RenameComparesTheNameOnlyNotTheUserFlag)
{
    savePresetWithWidth ("Wide 125", 80.0f);
    processor.loadFactoryPreset ("Wide 125");

    ASSERT_TRUE (processor.renameUserPreset ("Wide 125", "Mine"));
    EXPECT_EQ ((Identity { "Mine", true, false }), identity());
}

TEST_F (UserPresetTest, AFailedRenameKeepsTheIdentity)
{
    savePresetWithWidth ("B", 20.0f);
    savePresetWithWidth ("A", 10.0f);

    // A name already taken, an empty name and a name of only spaces must all fail without touching
    // either file.
    for (const auto* newName : { "B", "", "   " })
        EXPECT_FALSE (processor.renameUserPreset ("A", newName)) << "'" << newName << "'";

    EXPECT_EQ ((Identity { "A", true, false }), identity());
    EXPECT_EQ (juce::StringArray ({ "A", "B" }), processor.getUserPresetNames());
}

// Deleting the current preset resets the identity to "Presets", factory, unmodified; deleting any
// other preset leaves it alone.
TEST_F (UserPresetTest, DeletingTheCurrentPresetByNameLeavesNoPresetCurrent)
{
    savePresetWithWidth ("Keep", 110.0f);
    savePresetWithWidth ("Gone", 120.0f);

    ASSERT_TRUE (processor.deleteUserPreset ("Keep"));
    EXPECT_EQ ((Identity { "Gone", true, false }), identity()) << "deleting another preset leaves the identity alone";
    EXPECT_FALSE (processor.canUndo()) << "deleting is not an undo step";

    // The edit sets the modified flag, so the unmodified identity that follows comes from the
    // delete itself.
    set (id::width, 50.0f);
    ASSERT_TRUE (processor.deleteUserPreset ("Gone"));
    EXPECT_EQ ((Identity { "Presets", false, false }), identity());
    EXPECT_TRUE (processor.getUserPresetNames().isEmpty());
    // A second delete of the same name finds no file and returns false.
    EXPECT_FALSE (processor.deleteUserPreset ("Gone"));

    // The comparison looks at the name only, so a factory preset of that name is left too.
    savePresetWithWidth ("Wide 125", 80.0f);
    processor.loadFactoryPreset ("Wide 125");
    ASSERT_TRUE (processor.deleteUserPreset ("Wide 125"));
    EXPECT_EQ ((Identity { "Presets", false, false }), identity());
}
