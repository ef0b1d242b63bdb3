/*
 * Describes sample formats, parses --bits, and picks the format an output file is written in from
 * its extension and the input's format.
 */
#include "SampleFormat.h"

juce::String SampleFormat::describe() const
{
    return juce::String (bits) + "-bit" + (isFloat ? " float" : "");
}

std::optional<SampleFormat> SampleFormat::fromOption (const juce::String& text)
{
    if (text == "16")
        return SampleFormat { 16, false };
    if (text == "24")
        return SampleFormat { 24, false };
    if (text == "32f")
        return SampleFormat { 32, true };
    return std::nullopt;
}

juce::String SampleFormat::typeName (const juce::File& file)
{
    if (file.hasFileExtension ("wav"))
        return "WAV";
    if (file.hasFileExtension ("aif;aiff"))
        return "AIFF";
    if (file.hasFileExtension ("flac"))
        return "FLAC";
    // Any other extension falls back to its own text in capitals, e.g. ".ogg" gives "OGG", for use
    // in messages.
    return file.getFileExtension().substring (1).toUpperCase();
}

bool SampleFormat::chooseForOutput (const juce::File& output, std::optional<SampleFormat> requested,
                                    SampleFormat input, SampleFormat& result, juce::String& error)
{
    const auto type = typeName (output);
    const auto holdsFloat = type == "WAV";
    // FLAC holds nothing under 16 bits, so an 8-bit input becomes 16-bit FLAC but stays 8-bit in
    // WAV or AIFF.
    const auto smallestInteger = type == "FLAC" ? 16 : 8;

    if (requested.has_value())
    {
        if (requested->isFloat && ! holdsFloat)
        {
            error = type + " files hold no float samples: use --bits 16 or 24, or write a .wav";
            return false;
        }

        // A requested whole-number depth is taken as it is; whether the type can write it is
        // checked when the writer is created.
        result = *requested;
        return true;
    }

    // JUCE writes whole numbers of at most 24 bits; a 32-bit integer input loses the least
    // in float, where WAV has it.
    if (input.isFloat || input.bits > 24)
        result = holdsFloat ? SampleFormat { 32, true } : SampleFormat { 24, false };
    else
        result = { juce::jmax (input.bits, smallestInteger), false };

    return true;
}
