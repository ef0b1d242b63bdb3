/*
 * Builds the Debian package with CPack into a fresh temporary folder before every test, then
 * checks it with dpkg-deb and dpkg: its control fields and that its entries lie under /usr, that
 * an extracted copy holds working VST3, CLAP and LV2 bundles and a renderer, and that installing
 * into and removing from a scratch dpkg root leaves no files under usr. Every command goes through
 * runCommand, so a hung tool ends the test instead of stalling it, and failed assertions print the
 * command's output.
 */
#include "CommandRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
    juce::String field (const juce::File& package, const char* name)
    {
        // The exit code is ignored, so if dpkg-deb fails, its trimmed message is what gets
        // compared against the expected field value.
        return runCommand ({ "dpkg-deb", "-f", package.getFullPathName(), name }).output.trim();
    }

    bool isExecutable (const juce::File& file)
    {
        // existsAsFile comes first so that a directory, which also has its execute bit set, does
        // not pass.
        return file.existsAsFile() && ::access (file.getFullPathName().toRawUTF8(), X_OK) == 0;
    }

    /** Every regular file and link below a folder, as paths relative to it. */
    juce::StringArray filesBelow (const juce::File& folder)
    {
        juce::StringArray paths;
        // Recursive, and findFiles leaves directories out, so a tree holding only empty
        // directories yields an empty array.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
            paths.add (entry.getFile().getRelativePathFrom (folder));
        return paths;
    }
}

class DebianPackageTest : public ::testing::Test
{
protected:
    // Supplies only a unique path; SetUp creates a directory at it and TearDown removes it.
    juce::TemporaryFile folderName;
    juce::File folder;
    juce::File package;

    void SetUp() override
    {
        folder = folderName.getFile();
        // An ASSERT failing in SetUp skips the test body, so no test runs without a package.
        ASSERT_TRUE (folder.createDirectory());

        // Packing gets a ten-minute limit (600000 ms) instead of runCommand's default of two
        // minutes.
        const auto packed = runCommand ({ TARVEL_CPACK_COMMAND, "-G", "DEB", "--config", TARVEL_CPACK_CONFIG,
                                          "-B", folder.getFullPathName() }, 600000);
        ASSERT_EQ (0, packed.exitCode) << packed.output;

        package = folder.getChildFile ("tarvel_" TARVEL_VERSION "_amd64.deb");
        ASSERT_TRUE (package.existsAsFile()) << packed.output;
    }

    // Removes the package together with everything the tests extract, render or install below the
    // folder.
    void TearDown() override { folder.deleteRecursively(); }
};

TEST_F (DebianPackageTest, DescribesItselfAndPutsEverythingUnderUsr)
{
    EXPECT_EQ (juce::String ("tarvel"), field (package, "Package"));
    EXPECT_EQ (juce::String (TARVEL_VERSION), field (package, "Version"));
    EXPECT_EQ (juce::String ("amd64"), field (package, "Architecture"));
    // libc6 shows up only if dependencies were worked out from the shared libraries being packed.
    EXPECT_TRUE (field (package, "Depends").contains ("libc6")) << "shared-library dependencies missing";

    // dpkg-deb -c prints one tar-style line per entry, with the path as the last column, starting
    // with "./".
    const auto listing = runCommand ({ "dpkg-deb", "-c", package.getFullPathName() });
    ASSERT_EQ (0, listing.exitCode) << listing.output;

    for (const auto& line : juce::StringArray::fromLines (listing.output.trim()))
    {
        // Keeps the text from the first " ./" on, including it, then trims: a line ending in "
        // ./usr/lib/" gives "./usr/lib/". A line without " ./" gives an empty path and fails the
        // check.
        const auto path = line.fromFirstOccurrenceOf (" ./", true, false).trim();
        EXPECT_TRUE (path == "./" || path.startsWith ("./usr/")) << line;
    }
}

TEST_F (DebianPackageTest, ExtractsToTheStandardLinuxPlugInFoldersAndWorksFromThere)
{
    const auto root = folder.getChildFile ("root");
    // Unpacks the files alone, with no dpkg records, into root, which the test does not create
    // itself.
    const auto extracted = runCommand ({ "dpkg-deb", "-x", package.getFullPathName(), root.getFullPathName() });
    ASSERT_EQ (0, extracted.exitCode) << extracted.output;

    const auto usr = root.getChildFile ("usr");
    EXPECT_TRUE (usr.getChildFile ("lib/vst3/Tarvel.vst3/Contents/x86_64-linux/Tarvel.so").existsAsFile());
    EXPECT_TRUE (usr.getChildFile ("lib/clap/Tarvel.clap").existsAsFile());
    for (const auto* name : { "manifest.ttl", "dsp.ttl", "ui.ttl", "libTarvel.so" })
        EXPECT_TRUE (usr.getChildFile ("lib/lv2/Tarvel.lv2").getChildFile (name).existsAsFile()) << name;
    EXPECT_TRUE (isExecutable (usr.getChildFile ("bin/tarvel-render")));

    // env sets LV2_PATH for lv2info only, so it searches the extracted tree; the later check that
    // the printed library path is the extracted one proves it resolved there.
    const auto described = runCommand ({ "/usr/bin/env", "LV2_PATH=" + usr.getChildFile ("lib/lv2").getFullPathName(),
                                         "lv2info", "https://korvane-audio.example/plugins/tarvel" });
    EXPECT_EQ (0, described.exitCode) << described.output;
    EXPECT_TRUE (described.output.contains (usr.getChildFile ("lib/lv2/Tarvel.lv2/libTarvel.so").getFullPathName()));

    // The installed renderer finds the VST3 installed beside it.
    const auto rendered = runCommand ({ usr.getChildFile ("bin/tarvel-render").getFullPathName(),
                                        "-o", folder.getChildFile ("demo.wav").getFullPathName() });
    EXPECT_EQ (0, rendered.exitCode) << rendered.output;
    // The renderer's output must name the extracted VST3, showing that it found the bundle
    // relative to its own location.
    EXPECT_TRUE (rendered.output.contains (usr.getChildFile ("lib/vst3/Tarvel.vst3").getFullPathName())) << rendered.output;
    EXPECT_TRUE (folder.getChildFile ("demo.wav").existsAsFile());

    const auto throughClap = runCommand ({ usr.getChildFile ("bin/tarvel-render").getFullPathName(),
                                           "--plugin", usr.getChildFile ("lib/clap/Tarvel.clap").getFullPathName(),
                                           "-o", folder.getChildFile ("clap.wav").getFullPathName() });
    EXPECT_EQ (0, throughClap.exitCode) << throughClap.output;
    // With --plugin pointing at the CLAP file, the output must carry the ", CLAP)" tag.
    EXPECT_TRUE (throughClap.output.contains (", CLAP)")) << throughClap.output;
}

TEST_F (DebianPackageTest, RemovingItLeavesNothingBehind)
{
    // A scratch system of its own: dpkg installs into it and keeps its records there.
    const auto root = folder.getChildFile ("system");
    // dpkg expects its database folder to hold info and updates directories and a status file;
    // createDirectory also makes the missing parent folders.
    const auto records = root.getChildFile ("var/lib/dpkg");
    ASSERT_TRUE (records.getChildFile ("info").createDirectory());
    ASSERT_TRUE (records.getChildFile ("updates").createDirectory());
    ASSERT_TRUE (records.getChildFile ("status").create());

    // --root works inside the scratch tree, --force-not-root allows running as an ordinary user,
    // and --force-depends ignores that the empty status file lists none of the package's
    // dependencies.
    const juce::StringArray dpkg { "dpkg", "--root=" + root.getFullPathName(), "--force-not-root", "--force-depends" };

    auto install = dpkg;
    install.addArray ({ "--install", package.getFullPathName() });
    const auto installed = runCommand (install);
    ASSERT_EQ (0, installed.exitCode) << installed.output;
    EXPECT_TRUE (root.getChildFile ("usr/lib/lv2/Tarvel.lv2/libTarvel.so").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("usr/lib/clap/Tarvel.clap").existsAsFile());

    auto remove = dpkg;
    // Removal goes by package name, not by file; --remove rather than --purge.
    remove.addArray ({ "--remove", "tarvel" });
    const auto removed = runCommand (remove);
    ASSERT_EQ (0, removed.exitCode) << removed.output;

    // Only files count, so empty directories left under usr still pass.
    EXPECT_EQ (juce::StringArray(), filesBelow (root.getChildFile ("usr")));
}
