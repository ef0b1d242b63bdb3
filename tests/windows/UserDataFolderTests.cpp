/*
 * Checks that preset and settings files go below the roaming user-data folder of a temporary home
 * whose name is written as UTF-8 escapes outside ASCII. The second test checks that, without that
 * folder, preset saving and loading fail and no folder is made anywhere under the home.
 * ProcessorFixture supplies the processor and set(); ScopedTemporaryHome supplies the folders.
 */
#include "ProcessorFixture.h"
#include "ScopedTemporaryHome.h"
#include "editor/SettingsMenu.h"

namespace id = ParameterIds;

// Presets and settings live in the roaming application data folder, below a user's home folder
// whose name may hold any character.
class UserDataFolderTest : public ProcessorFixture
{
protected:
    ScopedTemporaryHome home { juce::String (juce::CharPointer_UTF8 ("J\xc3\xb6rg \xc3\x9cn\xc3\xaf \xe6\x9d\xb1")) };

    // Adjacent string literals join the TARVEL_VERSION macro onto "version_", so the expected
    // folder follows the built version.
    juce::File baseFolder() const { return home.getUserDataFolder().getChildFile ("KorvaneAudio\\Tarvel\\version_" TARVEL_VERSION); }
};

TEST_F (UserDataFolderTest, PresetsAndSettingsLiveInTheRoamingFolderOfAUserWithAnyName)
{
    EXPECT_EQ (baseFolder(), PluginStorage (ProductConfig()).getBaseDirectory());

    // The literal is split so that the hex escape ends before the letter c, which would otherwise
    // be read as a further hex digit.
    const auto name = juce::String (juce::CharPointer_UTF8 ("Br\xc3\xbc"
                                                            "cke 2"));
    set (id::width, 150.0f);
    ASSERT_TRUE (processor.saveUserPreset (name));
    EXPECT_TRUE (baseFolder().getChildFile ("Presets\\Brcke 2.xml").existsAsFile());
    EXPECT_EQ (juce::StringArray ("Brcke 2"), processor.getUserPresetNames());

    // Set away from 150 before loading, so that a load which changes nothing would show up as 40.
    set (id::width, 40.0f);
    ASSERT_TRUE (processor.loadUserPreset (name));
    EXPECT_EQ (150.0f, processor.getParameterValue (id::width));
    EXPECT_EQ (name, processor.getCurrentPresetName());

    ASSERT_TRUE (processor.renameUserPreset (name, "Wide"));
    EXPECT_EQ (juce::StringArray ("Wide"), processor.getUserPresetNames());
    ASSERT_TRUE (processor.deleteUserPreset ("Wide"));
    EXPECT_TRUE (processor.getUserPresetNames().isEmpty());

    SettingsMenu settings;
    settings.setProductConfig (ProductConfig());
    // Choosing this menu item writes the settings file, and the check looks for the auto-save flag
    // stored there as 1.
    settings.handleResult (SettingsMenu::makeDefaultItemId);
    const auto settingsFile = baseFolder().getChildFile ("Tarvel.settings");
    ASSERT_TRUE (settingsFile.existsAsFile());
    EXPECT_TRUE (settingsFile.loadFileAsString().contains ("name=\"guiScaleAutoSaveEnabled\" val=\"1\""));
}

TEST_F (UserDataFolderTest, WithoutTheRoamingFolderEveryPresetOperationFailsAndWritesNothing)
{
    ASSERT_TRUE (home.getUserDataFolder().deleteRecursively());
    const PluginStorage storage { ProductConfig() };

    // A default-constructed juce::File is the expected result when there is no base folder.
    EXPECT_EQ (juce::File(), storage.getBaseDirectory());
    EXPECT_FALSE (processor.saveUserPreset ("Mix"));
    EXPECT_TRUE (processor.getUserPresetNames().isEmpty());
    EXPECT_FALSE (processor.loadUserPreset ("Mix"));
    // The failed calls must not recreate the roaming folder, nor any folder of that name anywhere
    // under the home.
    EXPECT_FALSE (home.getUserDataFolder().exists());
    EXPECT_TRUE (home.getFolder().findChildFiles (juce::File::findFilesAndDirectories, true, "KorvaneAudio").isEmpty());
}
