/*
 * Reads the volume and index pair that FileIdentity compares, and tells whether a file may be
 * written, with one branch for Windows and one for POSIX stat.
 */
#include "FileIdentity.h"

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <sys/stat.h>
#endif

std::optional<FileIdentity> FileIdentity::of (const juce::File& file)
{
#if JUCE_WINDOWS
    // No access rights are needed to read the identity; opening with backup semantics
    // works for folders too.
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;

    BY_HANDLE_FILE_INFORMATION information {};
    const auto known = GetFileInformationByHandle (handle, &information) != 0;
    CloseHandle (handle);

    if (! known)
        return std::nullopt;

    // The file index arrives as two 32-bit halves; the high half is shifted into the top of one
    // 64-bit value.
    return FileIdentity (information.dwVolumeSerialNumber,
                         (static_cast<std::uint64_t> (information.nFileIndexHigh) << 32) | information.nFileIndexLow);
#else
    struct stat information
    {};
    if (::stat (file.getFullPathName().toRawUTF8(), &information) != 0)
        return std::nullopt;

    return FileIdentity (static_cast<std::uint64_t> (information.st_dev), static_cast<std::uint64_t> (information.st_ino));
#endif
}

bool FileIdentity::isReadOnly (const juce::File& file)
{
    // Folders and missing paths are reported as not read-only.
    if (! file.existsAsFile())
        return false;

#if JUCE_WINDOWS
    const auto attributes = GetFileAttributesW (file.getFullPathName().toWideCharPointer());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
#else
    struct stat information
    {};
    if (::stat (file.getFullPathName().toRawUTF8(), &information) != 0)
        return false;

    // A file is read-only when no owner, group or other write bit is set, or when this process
    // lacks write access.
    return (information.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ! file.hasWriteAccess();
#endif
}
