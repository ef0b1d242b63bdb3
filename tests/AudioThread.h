#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <thread>

/** Stands in for a host's audio thread: processes the same input block over and over,
    holding the processor's callback lock around each block as the framework's plug-in
    wrapper does, and hands every output block to a check on that thread. Runs from
    construction until stop() or destruction. */
class AudioThread
{
public:
    using BlockCheck = std::function<void (const juce::AudioBuffer<float>& output)>;

    AudioThread (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input, BlockCheck check);
    ~AudioThread();

    void stop();

    int getNumBlocks() const noexcept { return blocks.load(); }

    /** Waits, a bounded time, until at least numBlocks blocks have been processed. */
    bool waitForBlocks (int numBlocks) const;

private:
    void run (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input, const BlockCheck& check);

    std::atomic<bool> stopRequested { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
