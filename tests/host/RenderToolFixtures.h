#pragma once

#include "CommandRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

// For the tests that run tarvel-render: audio and other files written, read back and listed,
// and what a failed render must look like.
inline void writeAudio (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto* format = formats.findFormatForFileExtension (file.getFileExtension());
    ASSERT_NE (nullptr, format);

    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), bits, {}, 0));
    ASSERT_NE (nullptr, writer);
    static_cast<void> (stream.release());   // the writer owns it now
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

inline juce::AudioBuffer<float> readAudio (const juce::File& file, double* sampleRate = nullptr)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};

    if (sampleRate != nullptr)
        *sampleRate = reader->sampleRate;

    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

inline juce::AudioBuffer<float> noise (int channels, int samples, float peak = 0.4f)
{
    juce::Random random (11);
    juce::AudioBuffer<float> audio (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < samples; ++n)
            audio.setSample (c, n, peak * (2.0f * random.nextFloat() - 1.0f));
    return audio;
}

inline juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

inline juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}

/** An input that takes long enough to render in blocks of one sample (--block-size 1) for a
    test to stop the render in the middle: 15 minutes of silence at 8 kHz. */
inline void writeLongSilence (const juce::File& file)
{
    juce::AudioBuffer<float> audio (1, 8000 * 900);
    audio.clear();
    writeAudio (file, audio, 8000.0, 16);
}

/** Waits until a render into folder/out.wav is under way, which its temporary file shows; the
    number of such files then (1 when it is). */
inline int waitForRenderUnderWay (const juce::File& folder)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 30000;
    while (folder.getNumberOfChildFiles (juce::File::findFiles, "out_temp*") == 0 && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (2);

    return folder.getNumberOfChildFiles (juce::File::findFiles, "out_temp*");
}

/** A render refused as the tool promises: status 1 and one line on stderr that says why. */
inline void expectOneClearErrorLine (const CommandResult& result, const juce::String& message)
{
    EXPECT_EQ (1, result.exitCode);
    EXPECT_TRUE (result.output.startsWith ("tarvel-render: error: ")) << result.output;
    EXPECT_TRUE (result.output.contains (message)) << result.output;
    EXPECT_EQ (1, juce::StringArray::fromLines (result.output.trim()).size()) << result.output;
}
