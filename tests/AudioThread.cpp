/*
 * Runs a processor block after block on its own thread, the way a host's audio thread would. Each
 * pass copies the fixed input into a working buffer, processes it while holding the processor's
 * callback lock, passes the result to the check and counts the block. A test calls waitForBlocks
 * to let a number of blocks pass, then stop or the destructor ends the loop and joins the thread.
 */
#include "AudioThread.h"

// The input is captured by value, so the thread works on its own copy, which lives as long as the
// lambda.
AudioThread::AudioThread (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input, BlockCheck check)
    : thread ([this, &processor, input, check = std::move (check)] { run (processor, input, check); })
{
}

AudioThread::~AudioThread() { stop(); }

void AudioThread::stop()
{
    stopRequested = true;
    if (thread.joinable())
        thread.join();
}

bool AudioThread::waitForBlocks (int numBlocks) const
{
    // Gives up after about ten thousand one-millisecond sleeps and then returns false.
    for (int i = 0; i < 10000 && blocks < numBlocks; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    return blocks >= numBlocks;
}

void AudioThread::run (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input, const BlockCheck& check)
{
    juce::AudioBuffer<float> buffer (input.getNumChannels(), input.getNumSamples());
    juce::MidiBuffer midi;

    while (! stopRequested)
    {
        // Copied again every pass because processing overwrites the buffer in place.
        buffer.makeCopyOf (input, true);
        {
            const juce::ScopedLock audioLock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
        }

        // The check runs after the lock is released, so it does not hold up other threads that
        // take the lock.
        check (buffer);
        ++blocks;
    }
}
