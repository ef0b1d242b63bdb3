#include "RenderSession.h"

namespace
{
    int pickBitDepth (juce::AudioFormat& format)
    {
        const auto depths = format.getPossibleBitDepths();
        return depths.contains (32) ? 32 : 24;
    }
}

juce::AudioBuffer<float> RenderSession::makeDemoSignal (double sampleRate)
{
    constexpr double seconds = 4.0;
    const auto numSamples = static_cast<int> (seconds * sampleRate);

    juce::AudioBuffer<float> demo (2, numSamples);
    auto* left = demo.getWritePointer (0);
    auto* right = demo.getWritePointer (1);

    for (int n = 0; n < numSamples; ++n)
    {
        const auto t = n / sampleRate;
        const auto phase = juce::MathConstants<double>::twoPi * t;
        const auto bass = 0.25 * std::sin (phase * 55.0);
        const auto tone = 0.3 * std::sin (phase * 440.0);
        const auto sway = 0.2 * std::sin (phase * 660.0 + 1.3 * std::sin (phase * 0.5));

        left[n] = static_cast<float> (bass + tone + sway);
        right[n] = static_cast<float> (bass + 0.6 * tone - sway);
    }

    return demo;
}

void RenderSession::prepareWithSettingsInPlace (juce::AudioProcessor& plugin, const Job& job)
{
    plugin.setRateAndBufferSizeDetails (job.sampleRate, job.blockSize);
    plugin.prepareToPlay (job.sampleRate, job.blockSize);

    // An LV2 plug-in is prepared before its state is restored, and hears of parameter changes
    // with the next block, so it would ramp from its defaults into the first samples. Silence
    // for longer than any ramp delivers the settings and lets them settle, and leaves the
    // filters as empty as a fresh start does.
    juce::AudioBuffer<float> silence (job.numChannels, job.blockSize);
    silence.clear();
    juce::MidiBuffer midi;
    const auto settleSamples = static_cast<int> (std::ceil (settleSeconds * job.sampleRate));

    for (int done = 0; done < settleSamples; done += job.blockSize)
    {
        plugin.processBlock (silence, midi);
        silence.clear();
    }
}

RenderSession::Result RenderSession::render (juce::AudioProcessor& plugin, const Job& job)
{
    Result result;
    const auto& output = job.output;
    const auto numChannels = job.numChannels;
    const auto sampleRate = job.sampleRate;
    const auto blockSize = job.blockSize;
    auto& source = *job.source;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    auto* format = formats.findFormatForFileExtension (output.getFileExtension());
    if (format == nullptr)
    {
        result.error = "cannot write '" + output.getFileExtension() + "' files: use .wav, .aiff or .flac";
        return result;
    }

    if (! output.getParentDirectory().isDirectory())
    {
        result.error = "the output folder does not exist: " + output.getParentDirectory().getFullPathName();
        return result;
    }

    juce::TemporaryFile temporary (output);
    std::unique_ptr<juce::AudioFormatWriter> writer;
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
        if (stream->failedToOpen())
        {
            result.error = "cannot write to " + output.getParentDirectory().getFullPathName();
            return result;
        }

        writer.reset (format->createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (numChannels),
                                               pickBitDepth (*format), {}, 0));
        if (writer == nullptr)
        {
            result.error = "cannot write " + format->getFormatName() + " at " + juce::String (sampleRate)
                         + " Hz with " + juce::String (numChannels) + " channel(s)";
            return result;
        }

        stream.release();   // the writer owns it now
    }

    prepareWithSettingsInPlace (plugin, job);
    source.prepareToPlay (blockSize, sampleRate);

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    const auto total = source.getTotalLength();

    for (juce::int64 position = 0; position < total;)
    {
        if (job.stopRequested && (result.stoppedBySignal = job.stopRequested()) != 0)
        {
            result.error = "interrupted";
            break;
        }

        const auto numSamples = static_cast<int> (juce::jmin<juce::int64> (blockSize, total - position));
        buffer.setSize (numChannels, numSamples, false, false, true);

        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, numSamples));
        plugin.processBlock (buffer, midi);

        const auto* left = buffer.getReadPointer (0);
        const auto* right = buffer.getReadPointer (numChannels > 1 ? 1 : 0);
        for (int n = 0; n < numSamples; ++n)
            result.sums.add (left[n], right[n]);

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, numSamples))
        {
            result.error = "writing the output failed (disk full?)";
            break;
        }

        position += numSamples;
        if (job.progress)
            job.progress (static_cast<double> (position) / static_cast<double> (total));
    }

    plugin.releaseResources();
    source.releaseResources();
    result.numSamples = total;

    writer.reset();   // flushes and closes the temporary file, which goes unless it replaces the output

    if (result.error.isEmpty() && ! temporary.overwriteTargetFileWithTemporary())
        result.error = "cannot replace " + output.getFullPathName();

    return result;
}
