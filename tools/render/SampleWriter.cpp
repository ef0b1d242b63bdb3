/*
 * Wraps a JUCE AudioFormatWriter that the target's extension picks, though it writes into a
 * separate file. Float formats pass the buffer straight through. Whole-number formats are
 * converted here by toInteger into per-channel blocks reused across writes, with clipped samples
 * counted. finish() comes after the last write: it destroys the writer so that the file is
 * complete, then fixes the header of a float WAV.
 */
#include "SampleWriter.h"

#include "FloatWavHeader.h"

#include <cmath>

SampleWriter::SampleWriter (const juce::File& f, std::unique_ptr<juce::AudioFormatWriter> w, SampleFormat sf, int numChannels)
    : file (f), writer (std::move (w)), format (sf), integers (static_cast<size_t> (numChannels))
{
}

std::unique_ptr<SampleWriter> SampleWriter::create (const juce::File& file, const juce::File& target,
                                                    double sampleRate, int numChannels, SampleFormat format,
                                                    juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // The type comes from the target's extension, because the file being written may have a
    // temporary name.
    auto* type = formats.findFormatForFileExtension (target.getFileExtension());
    // A depth the type does not list is refused before any file is opened.
    if (type == nullptr || ! type->getPossibleBitDepths().contains (format.bits))
    {
        error = "cannot write " + format.describe() + " " + SampleFormat::typeName (target) + " files";
        return nullptr;
    }

    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (stream->failedToOpen())
    {
        error = "cannot write to " + target.getParentDirectory().getFullPathName();
        return nullptr;
    }

    std::unique_ptr<juce::AudioFormatWriter> writer (type->createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (numChannels), format.bits, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write " + SampleFormat::typeName (target) + " at " + juce::String (sampleRate) + " Hz with "
              + juce::String (numChannels) + " channel(s)";
        return nullptr;
    }

    // Released only once the writer exists; when createWriterFor fails, the unique_ptr still owns
    // the stream and deletes it.
    static_cast<void> (stream.release());   // the writer owns it now
    return std::unique_ptr<SampleWriter> (new SampleWriter (file, std::move (writer), format, numChannels));
}

void SampleWriter::finish()
{
    // Decided before the reset because writer is null afterwards, so a second finish() leaves the
    // header alone.
    const auto wasFloatWav = writer != nullptr && format.isFloat && file.hasFileExtension ("wav");
    writer.reset();

    if (wasFloatWav)
        FloatWavHeader::complete (file);
}

int SampleWriter::toInteger (float sample, int bits, bool& clipped) noexcept
{
    // For 16 bits fullScale is 32768. 0.5 becomes floor(16384.5) = 16384; 1.0 becomes 32768, is
    // limited to 32767 and counts as clipped; -1.0 gives -32768 and is not clipped. NaN and
    // infinity give 0, unclipped.
    const auto fullScale = static_cast<double> (juce::int64 { 1 } << (bits - 1));
    const auto steps = std::isfinite (sample) ? std::floor (static_cast<double> (sample) * fullScale + 0.5) : 0.0;
    const auto limited = juce::jlimit (-fullScale, fullScale - 1.0, steps);
    clipped = limited != steps;
    // Shifted up so the value fills 32 bits: 16384 at 16 bits becomes 16384 << 16 = 1073741824.
    return static_cast<int> (static_cast<juce::int64> (limited) * (juce::int64 { 1 } << (32 - bits)));
}

bool SampleWriter::write (const juce::AudioBuffer<float>& audio, int numSamples)
{
    if (format.isFloat)
        return writer->writeFromAudioSampleBuffer (audio, 0, numSamples);

    // JUCE's whole-number write takes a null-terminated array of channel pointers, hence the
    // trailing nullptr.
    std::vector<const int*> channels;
    for (size_t c = 0; c < integers.size(); ++c)
    {
        auto& block = integers[c];
        // Each block is resized to this call's length and keeps its storage between calls.
        block.resize (static_cast<size_t> (numSamples));
        const auto* samples = audio.getReadPointer (static_cast<int> (c));

        for (int n = 0; n < numSamples; ++n)
        {
            bool clipped = false;
            block[static_cast<size_t> (n)] = toInteger (samples[n], format.bits, clipped);
            numClipped += clipped ? 1 : 0;
        }

        channels.push_back (block.data());
    }
    channels.push_back (nullptr);

    return writer->write (channels.data(), numSamples);
}
