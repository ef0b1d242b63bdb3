#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

/** Points HOME at a fresh, empty folder for its lifetime, so every test gets its own
    per-user data folder, also when tests run side by side, and the real one is never
    touched. Child processes started meanwhile inherit it. */
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
    {
        if (const auto* home = std::getenv ("HOME"))
            previousHome = home;

        folder.createDirectory();
        setHome (folder.getFullPathName().toStdString());
    }

    ~ScopedTemporaryHome()
    {
        if (previousHome.has_value())
            setHome (*previousHome);
        else
            ::unsetenv ("HOME");

        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }

    /** Sets HOME to anything, for tests of a broken environment; undone with the rest. */
    static void setHome (const std::string& value) { ::setenv ("HOME", value.c_str(), 1); }

private:
    std::optional<std::string> previousHome;
    // The process ID keeps test processes that start at the same moment apart.
    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("tarvel-home-" + juce::String (::getpid()) + "-"
                                                                + juce::String::toHexString (juce::Random().nextInt64()),
                                                            {}, false) };

    JUCE_DECLARE_NON_COPYABLE (ScopedTemporaryHome)
};
