/*
 * Runs one render. The plug-in is prepared and fed silence so that its settings settle. The source
 * is then pulled block by block through processBlock; each block is summed for the meter and
 * written into a temporary file beside the output. That file replaces the output only when no
 * error occurred. Once the writer exists, plug-in and source are released whether the loop
 * finished or broke off, and the clip count is read before finish() closes the file.
 */
#include "RenderSession.h"

#include "SampleWriter.h"

#include <cmath>

juce::AudioBuffer<float> RenderSession::makeDemoSignal (double sampleRate)
{
    constexpr double seconds = 4.0;
    // At 48000 Hz this gives 192000 samples.
    const auto numSamples = static_cast<int> (seconds * sampleRate);

    juce::AudioBuffer<float> demo (2, numSamples);
    auto* left = demo.getWritePointer (0);
    auto* right = demo.getWritePointer (1);

    for (int n = 0; n < numSamples; ++n)
    {
        const auto t = n / sampleRate;
        const auto phase = juce::MathConstants<double>::twoPi * t;
        // The 55 Hz bass is the same on both sides and the 440 Hz tone is at 0.6 on the right. The
        // 660 Hz voice, its phase swayed at 0.5 Hz, is added on the left and subtracted on the
        // right, so it lives only in the side signal. The peaks stay within 0.25 + 0.3 + 0.2 =
        // 0.75.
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
    // Rounded up to whole blocks: 0.1 s at 44100 Hz is 4410 samples, so 512-sample blocks run 9
    // times, 4608 samples.
    const auto settleSamples = static_cast<int> (std::ceil (settleSeconds * job.sampleRate));

    for (int done = 0; done < settleSamples; done += job.blockSize)
    {
        plugin.processBlock (silence, midi);
        // Cleared again because processBlock works in place, and the next block would otherwise
        // carry the plug-in's own output back into it.
        silence.clear();
    }
}

RenderSession::Result RenderSession::render (juce::AudioProcessor& plugin, const Job& job)
{
    Result result;
    const auto& output = job.output;

    if (! output.getParentDirectory().isDirectory())
    {
        result.error = "the output folder does not exist: " + output.getParentDirectory().getFullPathName();
        return result;
    }

    // The temporary file is placed beside the target, so replacing the target stays on the same
    // volume.
    juce::TemporaryFile temporary (output);
    auto writer = SampleWriter::create (temporary.getFile(), output, job.sampleRate, job.numChannels, job.format, result.error);
    if (writer == nullptr)
        return result;

    prepareWithSettingsInPlace (plugin, job);
    auto& source = *job.source;
    source.prepareToPlay (job.blockSize, job.sampleRate);

    juce::AudioBuffer<float> buffer (job.numChannels, job.blockSize);
    juce::MidiBuffer midi;
    const auto total = source.getTotalLength();

    for (juce::int64 position = 0; position < total;)
    {
        // stopRequested is optional. A nonzero return is kept as the stopping signal and ends the
        // loop before the next block is read.
        if (job.stopRequested && (result.stoppedBySignal = job.stopRequested()) != 0)
        {
            result.error = "interrupted";
            break;
        }

        // The last block is shorter: 1000 samples in 512-sample blocks give 512, then 488. setSize
        // avoids reallocating, so no memory is allocated mid-render.
        const auto numSamples = static_cast<int> (juce::jmin<juce::int64> (job.blockSize, total - position));
        buffer.setSize (job.numChannels, numSamples, false, false, true);

        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, numSamples));
        plugin.processBlock (buffer, midi);

        const auto* left = buffer.getReadPointer (0);
        // A mono render reads its one channel for both sides of the meter.
        const auto* right = buffer.getReadPointer (job.numChannels > 1 ? 1 : 0);
        for (int n = 0; n < numSamples; ++n)
            result.sums.add (left[n], right[n]);

        if (! writer->write (buffer, numSamples))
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
    // This is the source's full length, even when the render stopped early.
    result.numSamples = total;
    result.numClippedSamples = writer->getNumClippedSamples();

    writer->finish();   // flushes and closes the temporary file, which goes unless it replaces the output

    // Only an error-free render replaces the output. After an error or an interruption the
    // existing output is left untouched, and the temporary file goes when temporary is destroyed.
    if (result.error.isEmpty() && ! temporary.overwriteTargetFileWithTemporary())
        result.error = "cannot replace " + output.getFullPathName();

    return result;
}
