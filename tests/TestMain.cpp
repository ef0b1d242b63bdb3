#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#if JUCE_LINUX
#include <X11/Xlib.h>

namespace
{
    // Tests that open windows run on a bare X server with no window manager, where the
    // first harmless X error (such as an unknown atom) would otherwise end the process:
    // only a full application gets the framework's own handler.
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
}
#endif

// The processor's parameter tree runs a timer and hosting a VST3 needs the framework's
// message system, as in any DAW, so the framework is up for every test program.
int main (int argc, char** argv)
{
#if JUCE_LINUX
    XSetErrorHandler (ignoreXError);
#endif

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
