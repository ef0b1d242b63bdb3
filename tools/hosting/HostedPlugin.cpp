#include "HostedPlugin.h"

#include "ClapPluginFormat.h"
#include "panel/KnobValueText.h"

#include <cmath>
#include <optional>

namespace
{
    /** The VST3 parameter ID that the plug-in's wrapper derives from a string ID. */
    juce::String vst3ParameterId (const juce::String& parameterId)
    {
        const auto hash = static_cast<juce::uint32> (parameterId.hashCode()) & 0x7fffffffu;
        return juce::String (hash);
    }

    /** The CLAP parameter ID that the plug-in's wrapper derives from a string ID. */
    juce::String clapParameterId (const juce::String& parameterId)
    {
        return juce::String (static_cast<juce::uint32> (parameterId.hashCode()));
    }

    bool parseSwitchText (const juce::String& text, float& normalised)
    {
        const auto lower = text.trim().toLowerCase();

        if (lower == "1" || lower == "on" || lower == "true")
            normalised = 1.0f;
        else if (lower == "0" || lower == "off" || lower == "false")
            normalised = 0.0f;
        else
            return false;

        return true;
    }
}

HostedPlugin::HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> loaded, juce::PluginDescription desc)
    : instance (std::move (loaded)), description (std::move (desc))
{
}

std::unique_ptr<HostedPlugin> HostedPlugin::load (const juce::File& bundle, double sampleRate, int blockSize,
                                                  juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no plug-in bundle at " + bundle.getFullPathName();
        return nullptr;
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    auto identifier = bundle.getFullPathName();

    if (bundle.hasFileExtension ("lv2"))
    {
        auto lv2 = std::make_unique<juce::LV2PluginFormat>();
        identifier = findLv2PluginUri (bundle);

        if (const auto other = findOtherLv2Bundle (identifier, bundle, lv2->getDefaultLocationsToSearch()); other != juce::File())
        {
            error = "the LV2 plug-in in " + bundle.getFullPathName() + " is hidden by the copy in "
                  + other.getFullPathName() + ", which an LV2 host loads instead";
            return nullptr;
        }

        lv2->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        format = std::move (lv2);
    }
    else if (bundle.hasFileExtension ("clap"))
    {
        format = std::make_unique<ClapPluginFormat>();
    }
    else
    {
        format = std::make_unique<juce::VST3PluginFormat>();

#if JUCE_WINDOWS
        // JUCE's VST3 hosting on Windows loads the module inside the bundle, not the bundle folder.
        if (bundle.isDirectory())
            identifier = bundle.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (bundle.getFileName()).getFullPathName();
#endif
    }

    juce::OwnedArray<juce::PluginDescription> types;
    if (identifier.isNotEmpty())
        format->findAllTypesForFile (types, identifier);

    if (types.isEmpty())
    {
        error = "the bundle " + bundle.getFullPathName() + " holds no loadable " + format->getName() + " plug-in";
        return nullptr;
    }

    auto loaded = format->createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    if (loaded == nullptr)
    {
        error = "the plug-in in " + bundle.getFullPathName() + " did not load"
              + (error.isNotEmpty() ? ": " + error : juce::String());
        return nullptr;
    }

    return std::unique_ptr<HostedPlugin> (new HostedPlugin (std::move (loaded), *types[0]));
}

juce::String HostedPlugin::findLv2PluginUri (const juce::File& bundle)
{
    // The manifest names each plug-in as "<uri> a lv2:Plugin"; the turtle is the one JUCE writes.
    auto tokens = juce::StringArray::fromTokens (bundle.getChildFile ("manifest.ttl").loadFileAsString(), " \t\r\n", "");
    tokens.removeEmptyStrings();

    for (int i = 0; i + 2 < tokens.size(); ++i)
        if (tokens[i].startsWithChar ('<') && tokens[i].endsWithChar ('>')
            && tokens[i + 1] == "a" && tokens[i + 2] == "lv2:Plugin")
            return tokens[i].substring (1, tokens[i].length() - 1);

    return {};
}

bool HostedPlugin::isSwitch (const juce::AudioProcessorParameter& parameter)
{
    return parameter.isDiscrete() && parameter.getNumSteps() == 2;
}

juce::File HostedPlugin::findOtherLv2Bundle (const juce::String& uri, const juce::File& bundle,
                                             const juce::FileSearchPath& folders)
{
    for (int i = 0; i < folders.getNumPaths(); ++i)
        for (const auto& entry : juce::RangedDirectoryIterator (folders[i], false, "*.lv2", juce::File::findDirectories))
            if (entry.getFile() != bundle && findLv2PluginUri (entry.getFile()) == uri)
                return entry.getFile();

    return {};
}

juce::String HostedPlugin::getHostParameterId (const juce::String& parameterId) const
{
    // The LV2 wrapper names each parameter by a URI below the plug-in's own; JUCE's LV2 host
    // prefixes the URI of such a (patch) parameter with "des:".
    if (description.pluginFormatName == juce::LV2PluginFormat::getFormatName())
        return "des:" + description.fileOrIdentifier + ":" + parameterId;

    if (description.pluginFormatName == ClapPluginFormat::getFormatName())
        return clapParameterId (parameterId);

    return vst3ParameterId (parameterId);
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& parameterId) const
{
    const auto wanted = getHostParameterId (parameterId);

    for (auto* parameter : instance->getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (withId->getParameterID() == wanted)
                return parameter;

    return nullptr;
}

juce::String HostedPlugin::setPlainValue (const juce::String& parameterId, const juce::String& text)
{
    auto* parameter = findParameter (parameterId);
    if (parameter == nullptr)
        return "unknown parameter ID '" + parameterId + "'";

    if (isSwitch (*parameter))
    {
        float normalised = 0.0f;
        if (! parseSwitchText (text, normalised))
            return "'" + text + "' is not a value for switch '" + parameterId + "' (use on/off or 1/0)";

        parameter->setValueNotifyingHost (normalised);
        return {};
    }

    // Knobs take what their readouts show and accept ("150%", "-3dB", "90 Hz", "L30", "CENTER").
    const auto knob = KnobValueText::forParameter (parameterId);
    const auto readValue = [&knob] (const juce::String& valueText) {
        return knob.has_value() ? KnobValueText::parse (*knob, valueText) : std::nullopt;
    };

    const auto requested = readValue (text);
    if (! requested.has_value())
        return "'" + text.trim() + "' is not a value for '" + parameterId + "'"
             + (knob.has_value() ? " (it takes " + KnobValueText::acceptedForms (*knob) + ")" : juce::String());

    // The plug-in limits the number to its range, so a value that lands on an end of the range
    // must be that end. The end is read from the plug-in's own text for it, which a CLAP shows
    // as its readouts do ("L 100", "+12.0 dB"). The number goes to the plug-in in plain decimals,
    // which every format's text parsing reads.
    const auto normalised = parameter->getValueForText (juce::String (*requested, 6));
    if (normalised <= 0.0f || normalised >= 1.0f)
    {
        const auto end = readValue (parameter->getText (normalised >= 1.0f ? 1.0f : 0.0f, 64));
        if (! end.has_value() || std::abs (*end - *requested) > 1.0e-6 * juce::jmax (1.0, std::abs (*end)))
            return "value " + text.trim() + " for '" + parameterId + "' is out of range ("
                 + parameter->getText (0.0f, 64) + " to " + parameter->getText (1.0f, 64) + ")";
    }

    parameter->setValueNotifyingHost (normalised);
    return {};
}

juce::String HostedPlugin::setPlainValue (const juce::String& parameterId, float plainValue)
{
    auto* parameter = findParameter (parameterId);
    if (parameter == nullptr)
        return "unknown parameter ID '" + parameterId + "'";

    // The host only knows normalised values; the plug-in's own text parsing maps the number into its range.
    const auto normalised = isSwitch (*parameter) ? (plainValue >= 0.5f ? 1.0f : 0.0f)
                                                  : parameter->getValueForText (juce::String (plainValue));
    parameter->setValueNotifyingHost (normalised);
    return {};
}

bool HostedPlugin::setChannelCount (int numChannels)
{
    juce::AudioChannelSet set;
    if (numChannels == 1)
        set = juce::AudioChannelSet::mono();
    else if (numChannels == 2)
        set = juce::AudioChannelSet::stereo();
    else
        return false;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return instance->setBusesLayout (layout);
}
