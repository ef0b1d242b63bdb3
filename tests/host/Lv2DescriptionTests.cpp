// What LV2 hosts read about the bundle this build made, read as they read it: through lilv.

#include <lilv/lilv.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>
#include <lv2/units/units.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>

namespace
{
    // The plug-in's URI in the bundle; each parameter's URI is this, a colon and the parameter id,
    // as ParametersWithAUnitShowIt builds it.
    constexpr const char* pluginUri = "https://korvane-audio.example/plugins/tarvel";
    // Prefix joined to local names such as "description" and "license" to make full property URIs.
    constexpr const char* doap = "http://usefulinc.com/ns/doap#";
    // Used both to check that a parameter or preset exists and to read the name a host shows for
    // it.
    constexpr const char* rdfsLabel = "http://www.w3.org/2000/01/rdf-schema#label";

    /** A lilv world holding this build's bundle and the LV2 core bundle that names its
        plug-in class, as a host sees them. */
    class Lv2DescriptionTest : public ::testing::Test
    {
    protected:
        // The search path must be set before lilv_world_load_all, or the world scans the default
        // LV2 folders. The path is the bundle's parent folder: everything before the last '/', so
        // a bundle at "/build/out/Tarvel.lv2" gives "/build/out". With no '/', find_last_of yields
        // npos and substr keeps the whole string.
        void SetUp() override
        {
            // Only this build's bundle, so that an installed copy cannot stand in for it.
            const std::string bundleFolder { TARVEL_TEST_LV2_BUNDLE };
            const Node pathNode { lilv_new_string (world.get(), bundleFolder.substr (0, bundleFolder.find_last_of ('/')).c_str()) };
            lilv_world_set_option (world.get(), LILV_OPTION_LV2_PATH, pathNode.get());
            // A nullptr host makes a plain local file URI; loading the core bundle is what lets
            // the plug-in's class resolve to a label.
            const Node lv2Core { lilv_new_file_uri (world.get(), nullptr, TARVEL_LV2_CORE_BUNDLE) };
            lilv_world_load_bundle (world.get(), lv2Core.get());
            lilv_world_load_all (world.get());

            const Node uri { uriNode (pluginUri) };
            plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), uri.get());
            // A fatal failure in SetUp keeps the test body from running, so every test may use
            // plugin without a null check.
            ASSERT_NE (nullptr, plugin);
            ASSERT_TRUE (lilv_plugin_verify (plugin));   // also loads the description, as a host does first
        }

        // Lets Node own what lilv returns; only nodes the caller must free may go into a Node,
        // never ones borrowed from a plugin or class.
        struct NodeDeleter { void operator() (LilvNode* node) const { lilv_node_free (node); } };
        using Node = std::unique_ptr<LilvNode, NodeDeleter>;

        // The node is returned unowned; callers wrap it in a Node.
        LilvNode* uriNode (const std::string& uri) const { return lilv_new_uri (world.get(), uri.c_str()); }

        /** The plug-in's one value of a property, or nullptr. */
        Node pluginValue (const std::string& property) const
        {
            const Node predicate { uriNode (property) };
            // With a null object lilv_world_get returns one matching value as a new node, or null
            // when there is none; the Node frees the predicate once the call has returned.
            return Node { lilv_world_get (world.get(), lilv_plugin_get_uri (plugin), predicate.get(), nullptr) };
        }

        // -1 stands for a value that is missing or not an integer, so the checks in
        // VersionReadsAsAReleaseNotADevelopmentBuild fail for it instead of dereferencing null.
        int versionPart (const char* property) const
        {
            const auto value = pluginValue (std::string (LV2_CORE_PREFIX) + property);
            return value != nullptr && lilv_node_is_int (value.get()) ? lilv_node_as_int (value.get()) : -1;
        }

        // Declared before plugin, which is borrowed from this world and lives only as long as it.
        std::unique_ptr<LilvWorld, decltype (&lilv_world_free)> world { lilv_world_new(), &lilv_world_free };
        const LilvPlugin* plugin = nullptr;
    };
}

TEST_F (Lv2DescriptionTest, IdentifiesAsASpatialPluginWithDescriptionLicenseAndContact)
{
    // The class label is borrowed from lilv and is not freed here.
    EXPECT_STREQ ("Spatial Plugin", lilv_node_as_string (lilv_plugin_class_get_label (lilv_plugin_get_class (plugin))));

    const auto description = pluginValue (std::string (doap) + "description");
    ASSERT_NE (nullptr, description);
    // What the plug-in does, not its name again.
    std::string descriptionText { lilv_node_as_string (description.get()) };
    // Lowercased so "Stereo" or "MONO" match; the lambda takes unsigned char so that std::tolower
    // never sees a negative char.
    std::transform (descriptionText.begin(), descriptionText.end(), descriptionText.begin(), [] (unsigned char c) { return std::tolower (c); });
    EXPECT_NE (std::string::npos, descriptionText.find ("stereo")) << descriptionText;
    EXPECT_NE (std::string::npos, descriptionText.find ("mono")) << descriptionText;

    const auto license = pluginValue (std::string (doap) + "license");
    ASSERT_NE (nullptr, license);
    // A license given as a text literal instead of a URI fails here.
    EXPECT_TRUE (lilv_node_is_uri (license.get()));

    const Node email { lilv_plugin_get_author_email (plugin) };
    ASSERT_NE (nullptr, email);
    EXPECT_STREQ ("mailto:support@korvane-audio.example", lilv_node_as_uri (email.get()));
}

TEST_F (Lv2DescriptionTest, VersionReadsAsAReleaseNotADevelopmentBuild)
{
    // LV2 treats minor version 0 and any odd minor or micro version as a development build.
    const auto minor = versionPart ("minorVersion");
    const auto micro = versionPart ("microVersion");
    // For example minor 2, micro 0 passes; minor 3 fails the evenness check, and a missing value
    // (-1) fails the lower bound.
    EXPECT_GT (minor, 0);
    EXPECT_EQ (0, minor % 2) << minor;
    EXPECT_GE (micro, 0);
    EXPECT_EQ (0, micro % 2) << micro;
}

TEST_F (Lv2DescriptionTest, ParametersWithAUnitShowIt)
{
    // A nullptr unit means the parameter must carry no unit property at all.
    const std::pair<const char*, const char*> cases[] {
        { "width", LV2_UNITS__pc },
        { "monoBassFreq", LV2_UNITS__hz },
        { "output", LV2_UNITS__db },
        { "balance", nullptr },
        { "power", nullptr },
    };
    const Node unitProperty { uriNode (LV2_UNITS__unit) };

    for (const auto& [id, unit] : cases)
    {
        SCOPED_TRACE (id);
        const Node parameter { uriNode (std::string (pluginUri) + ":" + id) };
        // The label is checked first so that a misspelt id fails as missing, not as passing the
        // no-unit case; the temporary Node lives until the end of the statement.
        const Node label { lilv_world_get (world.get(), parameter.get(), Node { uriNode (rdfsLabel) }.get(), nullptr) };
        ASSERT_NE (nullptr, label) << "no such parameter";

        const Node found { lilv_world_get (world.get(), parameter.get(), unitProperty.get(), nullptr) };
        if (unit == nullptr)
            EXPECT_EQ (nullptr, found);
        else
            EXPECT_STREQ (unit, found != nullptr ? lilv_node_as_uri (found.get()) : "(none)");
    }
}

TEST_F (Lv2DescriptionTest, AudioPortsAreNamedBySide)
{
    // Port order by index: both inputs, then both outputs.
    const char* expected[] { "Left In", "Right In", "Left Out", "Right Out" };
    const Node audioPort { uriNode (LV2_CORE__AudioPort) };

    // Only indices 0 to 3 are checked; further ports would go unexamined.
    for (uint32_t index = 0; index < 4; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        ASSERT_NE (nullptr, port);
        EXPECT_TRUE (lilv_port_is_a (plugin, port, audioPort.get()));
        const Node name { lilv_port_get_name (plugin, port) };
        EXPECT_STREQ (expected[index], lilv_node_as_string (name.get()));
    }
}

TEST_F (Lv2DescriptionTest, PresetMenuListsTheDefaultAndEveryFactoryPreset)
{
    const std::set<std::string> expected { "Default", "Neutral", "Wide 125", "Wide 150", "Narrow 75", "Mono Bass 100",
                                           "Mono Bass 120", "Mono Bass 180", "Mono Check", "Side Check", "Swap L-R" };
    const Node presetClass { uriNode (LV2_PRESETS__Preset) };
    const Node labelProperty { uriNode (rdfsLabel) };
    // The collection returned here is freed only after the loop.
    auto* presets = lilv_plugin_get_related (plugin, presetClass.get());
    // A multiset, so a label listed twice shows up as a mismatch against the expected set.
    std::multiset<std::string> labels;

    LILV_FOREACH (nodes, i, presets)
    {
        const auto* preset = lilv_nodes_get (presets, i);
        // Loads the preset's own description into the world before its label is read.
        lilv_world_load_resource (world.get(), preset);
        const Node label { lilv_world_get (world.get(), preset, labelProperty.get(), nullptr) };
        // "(no label)" makes a preset without a name visible in the comparison.
        labels.insert (label != nullptr ? lilv_node_as_string (label.get()) : "(no label)");
    }

    lilv_nodes_free (presets);
    // The expected set becomes a multiset of single entries, so the count and the names of presets
    // must both match exactly.
    EXPECT_EQ (std::multiset<std::string> (expected.begin(), expected.end()), labels);
}
