#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// Hosting a VST3 needs the framework's message system, as in any DAW.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
