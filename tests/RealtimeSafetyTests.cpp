/*
 * Runs the processor through 120 blocks in stereo and in mono, changing width, mono bass, its
 * frequency and power between blocks, and counts heap allocations made inside processBlock only. A
 * second test checks that the counter sees an allocation at all, so a count of zero in the first
 * test carries meaning.
 */
#include "AllocationCounter.h"
#include "ProcessorFixture.h"

namespace id = ParameterIds;

class RealtimeSafetyTest : public ProcessorFixture {};

TEST_F (RealtimeSafetyTest, ProcessBlockNeverAllocates)
{
    for (const auto channels : { 2, 1 })
    {
        SCOPED_TRACE (channels == 2 ? "stereo" : "mono");
        TarvelAudioProcessor fresh;

        if (channels == 1)
        {
            ASSERT_TRUE (ProcessorFixture::setMonoLayout (fresh));
        }

        fresh.setRateAndBufferSizeDetails (sampleRate, blockSize);
        fresh.prepareToPlay (sampleRate, blockSize);

        auto buffer = testsignals::noise (channels, blockSize);
        // A NaN in the input sends the blocks through the non-finite handling as well, which must
        // allocate nothing either.
        buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
        juce::MidiBuffer midi;

        // Parameters are set between blocks, as automation arrives; only the blocks are counted.
        std::size_t allocations = 0;
        for (int block = 0; block < 120; ++block)
        {
            fresh.setParameterValue (id::width, static_cast<float> (block % 200));
            // Mono bass toggles every ten blocks: off for blocks 0 to 9, on for 10 to 19, and so
            // on.
            fresh.setParameterValue (id::monoBassEnabled, static_cast<float> ((block / 10) % 2));
            // The frequency rises by 3 per block, from 40 at block 0 to 397 at block 119.
            fresh.setParameterValue (id::monoBassFreq, 40.0f + static_cast<float> (block * 3));
            fresh.setParameterValue (id::power, block % 40 < 30 ? 1.0f : 0.0f);   // includes settled bypass blocks

            const AllocationCounter counter;
            fresh.processBlock (buffer, midi);
            allocations += counter.getCount();
        }

        EXPECT_EQ (0u, allocations);
    }
}

TEST (AllocationCounterTest, SeesAnAllocation)
{
    const AllocationCounter counter;
    auto allocated = std::make_unique<std::vector<int>> (100);
    // make_unique of a vector of 100 ints needs at least two allocations: one for the vector
    // object and one for its element storage.
    EXPECT_GE (counter.getCount(), 2u);
}
