#include "ProcessorFixture.h"
#include "ScopedTemporaryHome.h"

#include <cstdlib>

namespace id = ParameterIds;

// A host project's state chunk and a user preset file move between the Linux and the Windows
// build. Each build wrote both from one reference state into the fixture folder; each build
// must write exactly what it wrote then, and read what either build wrote as that state.
// TARVEL_UPDATE_FIXTURES=1 writes this build's files afresh instead of comparing.
namespace
{
    const juce::File fixtures (TARVEL_CROSS_PLATFORM_FIXTURES);
#if JUCE_WINDOWS
    const juce::String thisBuild ("windows");
#else
    const juce::String thisBuild ("linux");
#endif

    // Characters outside ASCII survive in the name the state records; the file name keeps ASCII only.
    const auto presetName = juce::String (juce::CharPointer_UTF8 ("Weite \xc3\x9c\x62\x65r \xc3\xa9t\xc3\xa9"));
    constexpr float windowWidth = 1100.0f, windowHeight = 902.0f;

    const std::pair<const char*, float> referenceValues[] {
        { id::power, 1.0f },
        { id::width, 137.5f },
        { id::monoBassEnabled, 1.0f },
        { id::monoBassFreq, 95.0f },
        { id::balance, -12.5f },
        { id::mono, 0.0f },
        { id::sideMonitor, 1.0f },
        { id::swapLR, 1.0f },
        { id::invertL, 0.0f },
        { id::invertR, 1.0f },
        { id::output, -4.5f },
    };

    juce::MemoryBlock contentOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    bool updatingFixtures() { return std::getenv ("TARVEL_UPDATE_FIXTURES") != nullptr; }
}

class CrossPlatformFileTest : public ProcessorFixture
{
protected:
    ScopedTemporaryHome home;

    void setReferenceValues (float power, float output)
    {
        for (const auto& [parameterId, value] : referenceValues)
            set (parameterId, value);

        set (id::power, power);
        set (id::output, output);
    }

    void expectReferenceValues (TarvelAudioProcessor& loaded, float power, float output)
    {
        for (const auto& [parameterId, value] : referenceValues)
        {
            SCOPED_TRACE (parameterId);
            const auto* expected = juce::String (parameterId) == id::power  ? &power
                                 : juce::String (parameterId) == id::output ? &output
                                                                            : &value;
            EXPECT_EQ (*expected, loaded.getParameterValue (parameterId));
        }
    }
};

TEST_F (CrossPlatformFileTest, ThisBuildWritesTheChunkAndPresetFileItWroteBefore)
{
    setReferenceValues (1.0f, -4.5f);
    processor.setSavedWindowSize (windowWidth, windowHeight);

    // Saved twice, so that the file also records the name outside ASCII as the identity before the save.
    ASSERT_TRUE (processor.saveUserPreset (presetName));
    ASSERT_TRUE (processor.saveUserPreset (presetName));

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    const auto presetFile = PluginStorage (ProductConfig()).getPresetFile (presetName);
    EXPECT_EQ (juce::String ("Weite ber t.xml"), presetFile.getFileName());

    const auto chunkFixture = fixtures.getChildFile (thisBuild + "-state.chunk");
    const auto presetFixture = fixtures.getChildFile (thisBuild + "-preset.xml");
    if (updatingFixtures())
    {
        ASSERT_TRUE (chunkFixture.replaceWithData (chunk.getData(), chunk.getSize()));
        ASSERT_TRUE (presetFile.copyFileTo (presetFixture));
        GTEST_SKIP() << "wrote " << chunkFixture.getFullPathName() << " and " << presetFixture.getFullPathName();
    }

    EXPECT_EQ (contentOf (chunkFixture), chunk);
    EXPECT_EQ (contentOf (presetFixture), contentOf (presetFile));
}

TEST_F (CrossPlatformFileTest, ChunksEitherBuildWroteRestoreValuesIdentityAndWindowSize)
{
    for (const auto* build : { "linux", "windows" })
    {
        SCOPED_TRACE (build);
        const auto chunk = contentOf (fixtures.getChildFile (juce::String (build) + "-state.chunk"));
        ASSERT_GT (chunk.getSize(), 0u);

        TarvelAudioProcessor restored;
        restored.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

        expectReferenceValues (restored, 1.0f, -4.5f);
        EXPECT_EQ (presetName, restored.getCurrentPresetName());
        EXPECT_TRUE (restored.isCurrentPresetUser());
        EXPECT_FALSE (restored.isCurrentPresetModified());
        EXPECT_TRUE (restored.isSavedWindowSizeSet());
        EXPECT_EQ (windowWidth, restored.getSavedWindowWidth());
        EXPECT_EQ (windowHeight, restored.getSavedWindowHeight());
    }
}

TEST_F (CrossPlatformFileTest, PresetFilesEitherBuildWroteLoadUnderTheirNonAsciiName)
{
    const PluginStorage storage { ProductConfig() };
    ASSERT_TRUE (storage.getPresetDirectory().createDirectory().wasOk());

    for (const auto* build : { "linux", "windows" })
    {
        SCOPED_TRACE (build);
        ASSERT_TRUE (fixtures.getChildFile (juce::String (build) + "-preset.xml").copyFileTo (storage.getPresetFile (presetName)));

        // Loading a preset keeps Power and Output as they are.
        TarvelAudioProcessor loaded;
        loaded.setParameterValue (id::power, 0.0f);
        loaded.setParameterValue (id::output, 3.0f);
        ASSERT_TRUE (loaded.loadUserPreset (presetName));

        expectReferenceValues (loaded, 0.0f, 3.0f);
        EXPECT_EQ (presetName, loaded.getCurrentPresetName());
        EXPECT_TRUE (loaded.isCurrentPresetUser());
        EXPECT_EQ (juce::StringArray ("Weite ber t"), loaded.getUserPresetNames());
    }
}
