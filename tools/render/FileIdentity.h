#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

/** What makes a file the same file under any of its names: its device and inode on Linux, its
    volume serial number and file index on Windows (where the C library's inode is always 0).
    Symbolic links are followed; hard links share one identity. */
class FileIdentity
{
public:
    /** The identity of an existing file or folder, or nothing when it cannot be asked. */
    static std::optional<FileIdentity> of (const juce::File& file);

    bool operator== (const FileIdentity& other) const noexcept { return volume == other.volume && index == other.index; }
    bool operator!= (const FileIdentity& other) const noexcept { return ! operator== (other); }

    /** Whether nobody may write to the file. Root could anyway on Linux, so the permission bits
        are asked as well as the access the process has. */
    static bool isReadOnly (const juce::File& file);

private:
    FileIdentity (std::uint64_t volumeId, std::uint64_t fileIndex) : volume (volumeId), index (fileIndex) {}

    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};
