#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <unistd.h>
#endif

/** Points the per-user data folder at a fresh, empty folder for its lifetime, so every test
    gets its own, also when tests run side by side, and the real one is never touched. Child
    processes started meanwhile see it too.

    On Linux that is HOME. On Windows it is the roaming and the local application data folder,
    which the system takes from the user's shell folders in the registry: the Windows tests therefore run
    only under wine, in a prefix of the build's own, and refuse to run elsewhere. */
class ScopedTemporaryHome
{
public:
    /** userName names the folder, as a user's name names a home folder. */
    explicit ScopedTemporaryHome (const juce::String& userName = "tarvel-home")
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile (userName + "-" + juce::String (processId()) + "-"
                                                    + juce::String::toHexString (juce::Random().nextInt64()),
                                                {}, false))
    {
        folder.createDirectory();
#if JUCE_WINDOWS
        requireWine();
        for (auto& redirected : shellFolders)
        {
            redirected.previous = readShellFolder (redirected.valueName);
            const auto path = folder.getChildFile (redirected.subfolder);
            path.createDirectory();
            setShellFolder (redirected.valueName, path.getFullPathName().toWideCharPointer(), REG_SZ);
        }
#else
        if (const auto* home = std::getenv ("HOME"))
            previousHome = home;

        setHome (folder.getFullPathName().toStdString());
#endif
    }

    ~ScopedTemporaryHome()
    {
#if JUCE_WINDOWS
        for (const auto& redirected : shellFolders)
            if (redirected.previous.has_value())
                setShellFolder (redirected.valueName, redirected.previous->first.c_str(), redirected.previous->second);
#else
        if (previousHome.has_value())
            setHome (*previousHome);
        else
            ::unsetenv ("HOME");
#endif

        folder.deleteRecursively();
    }

    /** The temporary home folder. */
    const juce::File& getFolder() const noexcept { return folder; }

    /** The per-user application data folder inside it, where the framework finds it. */
    juce::File getUserDataFolder() const
    {
#if JUCE_WINDOWS
        return folder.getChildFile (shellFolders[0].subfolder);
#else
        return folder.getChildFile (".config");
#endif
    }

#if ! JUCE_WINDOWS
    /** Sets HOME to anything, for tests of a broken environment; undone with the rest. */
    static void setHome (const std::string& value) { ::setenv ("HOME", value.c_str(), 1); }
#endif

private:
#if JUCE_WINDOWS
    static constexpr const wchar_t* shellFoldersKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

    /** A per-user folder the system reads from the registry, and its place in the temporary home. */
    struct ShellFolder
    {
        const wchar_t* valueName;
        const char* subfolder;
        std::optional<std::pair<std::wstring, DWORD>> previous;
    };

    ShellFolder shellFolders[2] { { L"AppData", "AppData\\Roaming", {} }, { L"Local AppData", "AppData\\Local", {} } };

    static void requireWine()
    {
        if (GetProcAddress (GetModuleHandleW (L"ntdll.dll"), "wine_get_version") == nullptr)
        {
            std::fputs ("These tests redirect the user's application data folder: run them under wine only.\n", stderr);
            std::abort();
        }
    }

    static std::optional<std::pair<std::wstring, DWORD>> readShellFolder (const wchar_t* valueName)
    {
        DWORD type = 0, bytes = 0;
        if (RegGetValueW (HKEY_CURRENT_USER, shellFoldersKey, valueName, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                          &type, nullptr, &bytes)
            != ERROR_SUCCESS)
            return std::nullopt;

        std::wstring value (bytes / sizeof (wchar_t), L'\0');
        if (RegGetValueW (HKEY_CURRENT_USER, shellFoldersKey, valueName, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                          &type, value.data(), &bytes)
            != ERROR_SUCCESS)
            return std::nullopt;

        value.resize (wcsnlen (value.c_str(), value.size()));
        return std::pair { value, type };
    }

    static void setShellFolder (const wchar_t* valueName, const wchar_t* path, DWORD type)
    {
        RegSetKeyValueW (HKEY_CURRENT_USER, shellFoldersKey, valueName, type, path,
                         static_cast<DWORD> ((wcslen (path) + 1) * sizeof (wchar_t)));
    }

    static int processId() { return static_cast<int> (GetCurrentProcessId()); }
#else
    std::optional<std::string> previousHome;
    static int processId() { return static_cast<int> (::getpid()); }
#endif

    // The process ID keeps test processes that start at the same moment apart.
    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (ScopedTemporaryHome)
};
