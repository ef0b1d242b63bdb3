#include "AudioThread.h"
#include "PendingMessages.h"
#include "ProcessorFixture.h"
#include "ScopedTemporaryHome.h"

#include "processor/ParameterMirror.h"

#include <thread>

namespace id = ParameterIds;

namespace
{
    juce::Slider* findSlider (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* slider = dynamic_cast<juce::Slider*> (child); slider != nullptr && slider->getName() == name)
                return slider;

            if (auto* found = findSlider (*child, name))
                return found;
        }

        return nullptr;
    }
}

// Threads racing on one processor, as hosts run them. scripts/harden.sh runs these under
// ThreadSanitizer; every build still shows that the threads neither deadlock nor disturb
// each other's results.
class ConcurrencyStressTest : public ProcessorFixture
{
protected:
    ScopedTemporaryHome home;

    juce::MemoryBlock saveState()
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    void restore (const juce::MemoryBlock& state)
    {
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    /** A host automating every parameter from its own thread until stop is set, reading
        back what the meters show as it goes. */
    std::thread automateEveryParameter (const std::atomic<bool>& stop, std::atomic<int>& steps)
    {
        return std::thread ([this, &stop, &steps] {
            juce::Random random (11);
            while (! stop)
            {
                for (const auto* parameterId : id::all)
                    if (auto* parameter = processor.getValueTreeState().getParameter (parameterId))
                        parameter->setValueNotifyingHost (random.nextFloat());

                juce::ignoreUnused (processor.getOutputLevelLeftDb(), processor.getCorrelation());
                ++steps;
            }
        });
    }
};

TEST_F (ConcurrencyStressTest, AudioAutomationAndWholeStateChangesRunSideBySide)
{
    prepare();
    setEveryParameterAwayFromItsDefault();
    set (id::power, 1.0f);
    const auto chunkA = saveState();
    ASSERT_TRUE (processor.saveUserPreset ("Stress A"));
    processor.loadFactoryPreset ("Side Check");
    const auto chunkB = saveState();
    ASSERT_TRUE (processor.saveUserPreset ("Stress B"));

    std::atomic<bool> stop { false };
    std::atomic<int> nonFiniteSamples { 0 }, automationSteps { 0 };

    AudioThread audio (processor, testsignals::noise (2, blockSize, 1.0f), [&] (const juce::AudioBuffer<float>& output) {
        for (int channel = 0; channel < output.getNumChannels(); ++channel)
            for (int n = 0; n < output.getNumSamples(); ++n)
                nonFiniteSamples += std::isfinite (output.getSample (channel, n)) ? 0 : 1;
    });

    auto automation = automateEveryParameter (stop, automationSteps);

    ASSERT_TRUE (audio.waitForBlocks (1));

    const auto factoryNames = processor.getFactoryPresetNames();
    for (int i = 0; i < 2400; ++i)
    {
        switch (i % 8)
        {
            case 0: restore (chunkA); break;
            case 1: processor.loadFactoryPreset (factoryNames[i % factoryNames.size()]); break;
            case 2: processor.loadUserPreset (i % 16 < 8 ? "Stress A" : "Stress B"); break;
            case 3: processor.undo(); break;
            case 4: processor.redo(); break;
            case 5:
                processor.beginUndoableChange ("Edit Tarvel");
                set (id::width, static_cast<float> (i % 200));
                processor.endUndoableChange();
                break;
            case 6: restore (chunkB); break;
            case 7: processor.saveUserPreset ("Stress C"); break;
            default: break;
        }

        // What the editor's timers read while all this goes on.
        juce::ignoreUnused (saveState(), processor.getCurrentPresetDisplayName(), processor.canUndo(), processor.canRedo());
    }

    const auto blocksDuringTheRun = audio.getNumBlocks();
    const auto automationStepsDuringTheRun = automationSteps.load();
    stop = true;
    audio.stop();
    automation.join();

    EXPECT_GT (blocksDuringTheRun, 1);
    EXPECT_GT (automationStepsDuringTheRun, 1);
    EXPECT_EQ (0, nonFiniteSamples.load());

    // Whatever state the race left, it is whole: it round-trips unchanged.
    const auto finalState = saveState();
    TarvelAudioProcessor fresh;
    fresh.setStateInformation (finalState.getData(), static_cast<int> (finalState.getSize()));
    juce::MemoryBlock restored;
    fresh.getStateInformation (restored);
    EXPECT_EQ (finalState, restored);
}

TEST_F (ConcurrencyStressTest, RestoringAStateWhileAudioRunsChangesNothingFurther)
{
    set (id::width, 150.0f);
    set (id::balance, 20.0f);
    set (id::output, -6.0f);
    prepare();
    const auto saved = saveState();

    // Settled controls and no Mono Bass: every block of the same input gives the same output.
    const auto input = testsignals::noise (2, blockSize);
    const auto reference = process (input);

    std::atomic<int> differingBlocks { 0 };
    AudioThread audio (processor, input, [&] (const juce::AudioBuffer<float>& output) {
        for (int c = 0; c < 2; ++c)
            if (std::memcmp (output.getReadPointer (c), reference.getReadPointer (c), sizeof (float) * blockSize) != 0)
            {
                ++differingBlocks;
                return;
            }
    });

    // Restores go on until the audio thread has run alongside them for a while.
    for (int restores = 0; restores < 200 || (audio.getNumBlocks() < 20 && restores < 100000); ++restores)
        restore (saved);

    audio.stop();

    EXPECT_GE (audio.getNumBlocks(), 20);
    EXPECT_EQ (0, differingBlocks.load());
    EXPECT_EQ (saved, saveState());
}

TEST_F (ConcurrencyStressTest, AnOpenEditorKeepsUpWithAudioAutomationAndPresetLoads)
{
    prepare();
    std::atomic<bool> stop { false };
    std::atomic<int> automationSteps { 0 };
    AudioThread audio (processor, testsignals::noise (2, blockSize, 1.0f), [] (const juce::AudioBuffer<float>&) {});
    auto automation = automateEveryParameter (stop, automationSteps);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (nullptr, editor);

    // The message thread as a host runs it: the editor's timers and the controls' updates
    // from the automation, a repaint, now and then a preset or an undo.
    const auto factoryNames = processor.getFactoryPresetNames();
    for (int i = 0; i < 200; ++i)
    {
        // A bounded number of messages: the automation posts new updates as fast as they are handled.
        for (int message = 0; message < 32 && juce::dispatchNextMessageOnSystemQueue (true); ++message)
        {
        }

        if (i % 20 == 0)
            juce::ignoreUnused (editor->createComponentSnapshot (editor->getLocalBounds()));

        if (i % 10 == 0)
            processor.loadFactoryPreset (factoryNames[(i / 10) % factoryNames.size()]);
        else if (i % 10 == 5)
            processor.undo();
    }

    stop = true;
    automation.join();
    audio.stop();
    deliverPendingMessages();

    EXPECT_GT (automationSteps.load(), 1);

    // The knobs still follow the host afterwards. (Not checked right at the end of the race:
    // the framework's attachment can keep the older of two values set at the same moment
    // from two threads until the parameter next changes.)
    struct Knob { const char* name; const char* parameterId; };
    const Knob knobs[] { { "Width", id::width }, { "Mono Bass Cutoff", id::monoBassFreq },
                         { "Balance", id::balance }, { "Output", id::output } };

    std::thread ([this, &knobs] {
        for (const auto& knob : knobs)
            processor.getValueTreeState().getParameter (knob.parameterId)->setValueNotifyingHost (0.25f);
    }).join();
    deliverPendingMessages();

    for (const auto& knob : knobs)
    {
        auto* slider = findSlider (*editor, knob.name);
        ASSERT_NE (nullptr, slider) << knob.name;
        EXPECT_FLOAT_EQ (processor.getParameterValue (knob.parameterId), static_cast<float> (slider->getValue())) << knob.name;
    }
}

TEST_F (ConcurrencyStressTest, TwoThreadsChangingOneParameterLeaveTheAudioThreadTheValueThatStays)
{
    // The host's automation and a knob may set the same parameter at the same moment; the
    // copy the audio thread reads must end on the value the framework keeps, round after round.
    ParameterMirror mirror { processor.getValueTreeState() };
    auto& width = *processor.getValueTreeState().getParameter (id::width);

    constexpr int rounds = 20000;
    std::atomic<int> started { 0 }, finished { 0 }, roundsOff { 0 };
    const auto waitUntil = [] (const std::atomic<int>& count, int value) {
        while (count < value)
            std::this_thread::yield();
    };
    auto setter = [&] (float firstValue, float secondValue, bool checks) {
        return std::thread ([&, firstValue, secondValue, checks] {
            for (int round = 0; round < rounds; ++round)
            {
                ++started;
                waitUntil (started, 2 * (round + 1));
                width.setValueNotifyingHost (round % 2 == 0 ? firstValue : secondValue);
                ++finished;
                waitUntil (finished, 2 * (round + 1));

                // The other thread waits at the next round's start until this check is done.
                if (checks && mirror.get (Parameters::width) != processor.getParameterValue (id::width))
                    ++roundsOff;
            }
        });
    };

    auto host = setter (0.1f, 0.7f, true);
    auto knob = setter (0.4f, 0.9f, false);
    host.join();
    knob.join();

    EXPECT_EQ (0, roundsOff.load()) << "rounds after which the audio thread would read a value the framework no longer holds";
}
