#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// The processor's parameter tree runs a timer, so the framework's message system must be up.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
